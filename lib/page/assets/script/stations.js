// The stations on the map: the records with a position, their box, the
// projection and the grid that picking looks through.

var stations = [];  // records with a position
for (var i = 0; i < count; i++) {
  if (isStation(i) && data.latitude_deg[i] !== null && data.longitude_deg[i] !== null) stations.push(i);
}
var stationCount = stations.length;
var stationRecord = Uint32Array.from(stations);
var stationLon = new Float64Array(stationCount);
var stationLat = new Float64Array(stationCount);
var west = 180, east = -180, south = 90, north = -90;
for (var i = 0; i < stationCount; i++) {
  var rec = stationRecord[i];
  stationLon[i] = data.longitude_deg[rec];
  stationLat[i] = data.latitude_deg[rec];
  west = Math.min(west, stationLon[i]);
  east = Math.max(east, stationLon[i]);
  south = Math.min(south, stationLat[i]);
  north = Math.max(north, stationLat[i]);
}
if (stationCount === 0) { west = -180; east = 180; south = -90; north = 90; }

// The projection: equirectangular, its horizontal scale the cosine of the
// latitude at the middle of the stations (as the SVG map does), fixed for
// the page so that panning keeps shapes as they are.
var xScale = Math.max(0.2, Math.cos(Math.max(-80, Math.min(80, (south + north) / 2)) * Math.PI / 180));

// The picking grid: cells over the stations' box, each listing its
// stations (compressed rows: cellStart[c] .. cellStart[c + 1]).
var gridSize = Math.max(1, Math.min(1024, Math.ceil(Math.sqrt(stationCount / 4))));
var gridWest = west, gridSouth = south;
var cellWidth = Math.max(1e-9, (east - west) / gridSize);
var cellHeight = Math.max(1e-9, (north - south) / gridSize);
function cellColumn(lon) { return Math.max(0, Math.min(gridSize - 1, Math.floor((lon - gridWest) / cellWidth))); }
function cellRow(lat) { return Math.max(0, Math.min(gridSize - 1, Math.floor((lat - gridSouth) / cellHeight))); }
var cellStart = new Uint32Array(gridSize * gridSize + 1);
var cellItems = new Uint32Array(stationCount);
(function () {
  var cellOf = new Uint32Array(stationCount);
  for (var s = 0; s < stationCount; s++) {
    cellOf[s] = cellRow(stationLat[s]) * gridSize + cellColumn(stationLon[s]);
    cellStart[cellOf[s] + 1]++;
  }
  for (var c = 0; c < gridSize * gridSize; c++) cellStart[c + 1] += cellStart[c];
  var fill = cellStart.slice(0, gridSize * gridSize);
  for (s = 0; s < stationCount; s++) cellItems[fill[cellOf[s]]++] = s;
})();
