// Commands that stand in the menus and on the toolbars while the work behind them is not part of the
// application yet: they show disabled and never run, whatever handler a target has for them. The list
// is the one place to change when such a command comes alive: take its id out.
#pragma once

namespace shell {

bool IsCommandWithheld(int id);

}  // namespace shell
