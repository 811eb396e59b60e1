// Filled by the grid list, chart and small controls.
