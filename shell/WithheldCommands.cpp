#include "WithheldCommands.h"

#include "resource.h"

#include <algorithm>
#include <array>
#include <iterator>

namespace shell {

namespace {

// Commands present in the menus and on the toolbars whose work is not part of the application yet; none
// at present. (A command that no target handles is disabled anyway.)
constexpr std::array<int, 0> kWithheld{};

}  // namespace

bool IsCommandWithheld(int id) { return std::find(std::begin(kWithheld), std::end(kWithheld), id) != std::end(kWithheld); }

}  // namespace shell
