// Stand-in for the approximation case until the approximate coordinates and heights are in.
#include "breskDoc.h"

void CBreskDoc::RunApproximationCase() {}
