#include "GaussCalc.h"

#include "AngleText.h"
#include "Numbers.h"
#include "breskDoc.h"

#include <climits>
#include <cmath>

namespace gausscalc {

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kDegPerRad = 57.29577951308232;

// A plane coordinate as the result list shows it: "%.6f", zero without a sign.
std::string Metres(double v) { return bresk::WithoutSignOfZero(bresk::Format("%.6f", v)); }

}  // namespace

int RoundHalfUp(double v) {
    if (!(v < INT_MAX)) return std::isnan(v) ? 0 : INT_MAX;
    if (!(v > INT_MIN)) return INT_MIN;
    // The nearest whole number, a half going toward zero, the same on both sides of zero: a western
    // longitude takes the zone whose meridian is nearest, as an eastern one does.
    const double k = std::trunc(v);
    if (v >= 0) return static_cast<int>(k) + (v - k > 0.5 ? 1 : 0);
    return static_cast<int>(k) - (k - v > 0.5 ? 1 : 0);
}

int ZoneNumber(double L, ZoneWidth width) {
    switch (width) {
    case ZoneWidth::Six: return RoundHalfUp((L + 3 * kPi / 180) * kDegPerRad / 6);
    case ZoneWidth::Three: return RoundHalfUp(L * kDegPerRad / 3);
    case ZoneWidth::OneAndHalf: return RoundHalfUp((L - 3 * kPi / 180) * kDegPerRad / 1.5);
    }
    return 0;
}

double ZoneMeridianDegrees(int n, ZoneWidth width) {
    switch (width) {
    case ZoneWidth::Six: return 6.0 * n - 3;
    case ZoneWidth::Three: return 3.0 * n;
    case ZoneWidth::OneAndHalf: return 1.5 * n + 3;
    }
    return 0;
}

double CentralMeridian(double L, ZoneWidth width) { return ZoneMeridianDegrees(ZoneNumber(L, width), width) / kDegPerRad; }

EllipsoidParams SetEllipsoid(int system) {
    EllipsoidParams e;
    gauss::TableEllipsoid(system == 54 ? 0 : system == 84 ? 2 : 1, &e);
    return e;
}

std::string Message(Status s) {
    switch (s) {
    case Status::Ok: return "";
    case Status::LatitudeTooLarge: return "大地纬度不能超过90度";
    case Status::LongitudeTooLarge: return "大地经度不能超过360度";
    case Status::XOutOfRange: return "X值超出其范围，不能进行计算！";
    case Status::YOutOfRange: return "Y值超出其范围（距中央子午线不能超过1000公里），不能进行计算！";
    case Status::FarFromMeridian: return "经差超过9°，离中央子午线太远，不能进行计算！";
    }
    return "";
}

namespace {

Status StatusOf(gauss::Fit fit) {
    switch (fit) {
    case gauss::Fit::Ok: return Status::Ok;
    case gauss::Fit::XOutOfRange: return Status::XOutOfRange;
    case gauss::Fit::YOutOfRange: return Status::YOutOfRange;
    case gauss::Fit::FarFromMeridian: return Status::FarFromMeridian;
    }
    return Status::XOutOfRange;
}

}  // namespace

Status Forward(double B, double L, double L0, const EllipsoidParams& e, double* x, double* y) {
    // Negated comparisons: NaN is refused as well.
    if (!(std::fabs(B) <= kPi / 2)) return Status::LatitudeTooLarge;
    if (!(std::fabs(L) <= 2 * kPi) || !(std::fabs(L0) <= 2 * kPi)) return Status::LongitudeTooLarge;
    return StatusOf(gauss::GaussForward(B, L - L0, e, x, y));
}

Status Inverse(double x, double y, double L0, const EllipsoidParams& e, double* B, double* L) {
    if (!(std::fabs(x) <= kMaxX)) return Status::XOutOfRange;
    if (!(std::fabs(L0) <= 2 * kPi)) return Status::LongitudeTooLarge;
    double lat = 0, l = 0;
    if (const Status s = StatusOf(gauss::GaussInverse(x, y, e, &lat, &l)); s != Status::Ok) return s;
    *B = lat;
    *L = L0 + l;
    return Status::Ok;
}

Status ZoneChange(double x, double y, double L0from, double L0to, const EllipsoidParams& e, double* x2, double* y2) {
    double B = 0, L = 0;
    if (const Status s = Inverse(x, y, L0from, e, &B, &L); s != Status::Ok) return s;
    if (!(std::fabs(L0to) <= 2 * kPi)) return Status::LongitudeTooLarge;
    // A target meridian far from the point leaves it outside any zone.
    return StatusOf(gauss::GaussForward(B, L - L0to, e, x2, y2));
}

double SignedDms(double angle) {
    if (angle == 0) return 0;
    return angle < 0 ? -CBreskDoc::RadToDms(-angle) : CBreskDoc::RadToDms(angle);
}

ValueColumns KnownColumns(Mode mode) {
    return mode == Mode::Forward ? ValueColumns{"纬度B(dms)", "经度L(dms)"} : ValueColumns{"X(m)", "Y(m)"};
}

ValueColumns ResultColumns(Mode mode) {
    return mode == Mode::Inverse ? ValueColumns{"纬度B(dms)", "经度L(dms)"} : ValueColumns{"X(m)", "Y(m)"};
}

Run Compute(const Settings& settings, const std::vector<calc::Row>& knownRows) {
    Run run;
    if (knownRows.empty()) return run;
    run.ran = true;
    const EllipsoidParams e = SetEllipsoid(settings.system);
    const double offset = settings.yWithFalseEasting ? kFalseEasting : 0;

    // The meridian fields the mode uses, read once before any point.
    double from = 0, to = 0;
    if (settings.mode == Mode::Inverse) {
        double dms = 0;
        if (!calc::ReadField(settings.meridianFrom, dms)) {
            run.message = calc::FieldNotNumberMessage("中央子午线经度", settings.meridianFrom);
            return run;
        }
        if (!IsDmsText(settings.meridianFrom)) {
            run.message = calc::FieldNotAngleMessage("中央子午线经度", settings.meridianFrom);
            return run;
        }
        // Typed as ddd.mmss and snapped to the central meridian of its zone.
        const double L = CBreskDoc::DmsToRad(dms);
        if (!(std::fabs(L) <= 2 * kPi)) {
            run.message = Message(Status::LongitudeTooLarge);
            return run;
        }
        from = CentralMeridian(L, settings.zone);
    } else if (settings.mode == Mode::ZoneChange) {
        // Both typed in decimal degrees and used as they stand.
        double fromDeg = 0, toDeg = 0;
        if (!calc::ReadField(settings.meridianFrom, fromDeg)) {
            run.message = calc::FieldNotNumberMessage("换带前中央子午线经度", settings.meridianFrom);
            return run;
        }
        if (!calc::ReadField(settings.meridianTo, toDeg)) {
            run.message = calc::FieldNotNumberMessage("换带后中央子午线经度", settings.meridianTo);
            return run;
        }
        if (!(std::fabs(fromDeg) <= 360) || !(std::fabs(toDeg) <= 360)) {
            run.message = Message(Status::LongitudeTooLarge);
            return run;
        }
        from = fromDeg * kPi / 180;
        to = toDeg * kPi / 180;
    }

    const ValueColumns titles = KnownColumns(settings.mode);
    for (const calc::Row& row : knownRows) {
        double P = 0, Q = 0;
        if (!calc::ReadCell(calc::CellText(row, 2), P)) {
            run.message = calc::CellNotNumberMessage(calc::CellText(row, 0), titles.first, calc::CellText(row, 2));
            return run;
        }
        if (!calc::ReadCell(calc::CellText(row, 3), Q)) {
            run.message = calc::CellNotNumberMessage(calc::CellText(row, 0), titles.second, calc::CellText(row, 3));
            return run;
        }
        // B and L are ddd.mmss: 30.6000 is no latitude, not 31°.
        if (settings.mode == Mode::Forward) {
            for (const auto& [column, title] : {std::pair{2, titles.first}, std::pair{3, titles.second}}) {
                if (!IsDmsText(calc::CellText(row, column))) {
                    run.message = calc::CellNotAngleMessage(calc::CellText(row, 0), title, calc::CellText(row, column));
                    return run;
                }
            }
        }
        Status s = Status::Ok;
        std::string first, second;
        switch (settings.mode) {
        case Mode::Forward: {
            // The range checks and the zone take the angles as DmsToRad reads them (pushed a hair away
            // from zero), the projection takes them without the push.
            const double B = CBreskDoc::DmsToRad(P), L = CBreskDoc::DmsToRad(Q);
            double x = 0, y = 0;
            // Latitude first, then longitude, as the messages have always come; the zone of a longitude
            // beyond 360° means nothing, so it is taken only after the check.
            if (!(std::fabs(B) <= kPi / 2)) s = Status::LatitudeTooLarge;
            else if (!(std::fabs(L) <= 2 * kPi)) s = Status::LongitudeTooLarge;
            else
                s = Forward(CBreskDoc::DmsToRadUnpushed(P), CBreskDoc::DmsToRadUnpushed(Q),
                            CentralMeridian(L, settings.zone), e, &x, &y);
            first = Metres(x);
            second = Metres(y + offset);
            break;
        }
        case Mode::Inverse: {
            double B = 0, L = 0;
            s = Inverse(P, Q - offset, from, e, &B, &L);
            first = FormatDms(SignedDms(B), 8);
            second = FormatDms(SignedDms(L), 8);
            break;
        }
        case Mode::ZoneChange: {
            double x = 0, y = 0;
            s = ZoneChange(P, Q - offset, from, to, e, &x, &y);
            first = Metres(x);
            second = Metres(y + offset);
            break;
        }
        }
        if (s != Status::Ok) {
            run.message = Message(s);
            return run;
        }
        run.results.push_back({calc::CellText(row, 1), first, second});
    }
    return run;
}

}  // namespace gausscalc
