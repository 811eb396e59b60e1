// Runs PROJ's `proj` (Debian package proj-bin) on number pairs, for checking the projection against an
// independent implementation.
#pragma once
#include "TestUtil.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace projrun {

inline bool HaveProj() { return std::system("command -v proj >/dev/null 2>&1") == 0; }

// proj with the arguments given on the pairs given (longitude latitude in degrees, or easting northing
// with -I); returns its output pairs (easting northing, or longitude latitude).
inline std::vector<std::pair<double, double>> Run(const std::string& args, const std::vector<std::pair<double, double>>& in) {
    testutil::TempDir dir;
    const std::string input = dir.File("in.txt");
    {
        std::ofstream f(input);
        f.precision(17);
        for (const auto& p : in) f << p.first << ' ' << p.second << '\n';
    }
    std::vector<std::pair<double, double>> out;
    FILE* p = popen(("proj -f %.15f " + args + " < " + input).c_str(), "r");
    if (!p) return out;
    char line[256];
    while (std::fgets(line, sizeof line, p)) {
        std::istringstream s(line);
        double a = 0, b = 0;
        if (s >> a >> b) out.emplace_back(a, b);
    }
    pclose(p);
    return out;
}

// The exact transverse Mercator (the Poder/Engsager algorithm, whatever PROJ would pick by default) about
// lon0 (degrees), scale 1, no false easting, on the ellipsoid given.
inline std::string Tmerc(double lon0, const char* ellipsoid) {
    std::ostringstream s;
    s.precision(17);
    s << "+proj=tmerc +algo=poder_engsager +lat_0=0 +lon_0=" << lon0 << " +k=1 +x_0=0 +y_0=0 " << ellipsoid;
    return s.str();
}

}  // namespace projrun
