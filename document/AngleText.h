// Angles in ddd.mmss as the system shows them: in the report, the dialogs, the pages, the calculators and
// the tables it writes.
//
// A ddd.mmss number holds the degrees before the point, then two digits of minutes, then the seconds
// with any decimals (30.152045 is 30°15'20.45"). CBreskDoc::RadToDms leaves an angle a rounding error
// below a whole minute as the lower minute and almost 60 seconds (45° computed as a difference of two
// directions is 44.595999999999997); printed as it is, that reads 44°59'60". Every shown angle is
// therefore rounded here, with 60 seconds carried into the minute and 60 minutes into the degree.
#pragma once
#include <string>
#include <string_view>

// The ddd.mmss angle rounded at its last shown digit, with seconds and minutes carried at 60. decimals
// (clamped to 0..10) counts the digits after the point: the last digit counts degrees (0), tens of
// minutes (1), minutes (2), tens of seconds (3), seconds (4) or a decimal of a second (5 to 10). The sign
// is kept; the value is moved a hair away from zero first, as CBreskDoc::DmsToRad does, so that a number
// stored just below its decimal text (45.3 as 45.29999…) keeps its minutes. A value that is not finite is
// returned as it is.
double RoundDms(double dms, int decimals);

// RoundDms printed with that many decimals in the C locale ("%.*f"): 39.5959999999 with 6 decimals is
// "40.000000", never "39.596000". A negative angle that rounds to zero shows as zero ("0.000000", not
// "-0.000000"), as a vertical angle a hair below the horizon does.
std::string FormatDms(double dms, int decimals);

// A stored ddd.mmss value (typed, or read from a file) as a list cell shows it with that many decimals:
// an angle (IsDmsValue) through FormatDms, so that 92.5959999 typed with more decimals than the cell shows
// reads 93.000000, never 92.596000 (92°59'60"); any other value printed as it stands ("%.*f"), so that a
// value the data check refuses (92.596, 123.7) is shown for the user to correct, not as another angle.
std::string FormatStoredDms(double dms, int decimals);

// Whether a ddd.mmss angle typed as text has minutes and whole seconds below 60. They are read from the
// digits as typed, not from the value (whose rounding would take 59.9999 for 60): after the point the
// first two digits are the minutes and the next two the whole seconds, missing digits counting 0
// (123.5 is 123°50'); the degrees are not bounded (360 is an angle). Blanks around the text and a sign
// are allowed (a negative angle is judged by its absolute value), and an empty text is 0. A text that is
// no plain decimal number (letters, an exponent, a second point) is no angle.
bool IsDmsText(std::string_view text);

// What is said of a typed text that IsDmsText refuses: "“123.7000”不是有效的角度（度.分秒，分和秒都须小于60）"
// (the text trimmed of blanks). The panes add "，数据未被接受！", the calculators name the cell or field.
std::string NotDmsText(std::string_view text);

// A ddd.mmss angle with degree, minute and second signs, rounded by RoundDms to secondDecimals (clamped to
// 0..6) decimals of a second, so 59.95″ shown to a tenth carries into the minute: 12.2959995 with 1 decimal
// is "12°30′00.0″". A negative angle has a leading "-".
std::string DmsWithSigns(double dms, int secondDecimals);

// The shortest plain decimal text that reads back as this stored value (118.751829 gives "118.751829",
// never "1.18751829e+02"): what a project file or a cell held. Not finite: "nan" or "inf".
std::string DmsValueText(double dms);

// Whether a stored ddd.mmss value is an angle by the rule of IsDmsText, judged on DmsValueText. A value
// that is not finite is none.
bool IsDmsValue(double dms);
