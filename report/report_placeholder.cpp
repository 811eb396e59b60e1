// Filled by the report view, the drawing and the exports.
