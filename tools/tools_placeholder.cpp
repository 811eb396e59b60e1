// Filled by the surveying calculators.
