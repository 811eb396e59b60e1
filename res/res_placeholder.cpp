// Filled by the menus, toolbars, string tables and icons.
