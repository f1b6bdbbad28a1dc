// The page of worldexport's html format: the records of the run, embedded
// as JSON columns in #data, on a map, in a search and in a table.
//
// The map is drawn on canvases of its own rather than by a map library: half
// a million stations are one pass over typed arrays that writes pixels into
// an ImageData, which no library of markers does in a frame. Stations are
// picked through a grid built once over all stations, so a hover looks at a
// few cells, not at every station. The table keeps only the rows in sight in
// the document. Texts reach the document through textContent alone.
//
// The script is written in parts, script/*.js, which the page's generator
// puts in place of the mark below in the order it lists them, each part
// indented into this one closure: they share its names, and each part uses
// only what the parts before it define, but for functions called later.
(function () {
  "use strict";

{{parts}}
})();
