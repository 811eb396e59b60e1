#include "Reduction.h"

int g_CenterCure = 1;
int g_GaoSiCure = 1;
int g_DisCure = 1;
int g_HeightDisDie = 1;
int g_IncludeY = 1;
double g_HeightDie = 0;
double g_LR = 6378140.00000;
double g_SR = 6356755.28815;
int g_CoorSys = 0;
int g_WeatherDie = 0;
