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

// The projection: Web Mercator, which is conformal, so that a shape keeps
// its shape wherever the view looks: at 60 N a degree of longitude is drawn
// half as long as a degree of latitude, at the equator as long. Its y is
// kept in degrees of longitude (180 / pi * ln(tan(pi / 4 + lat / 2))), so
// that the world is a square 360 wide and tall between the latitudes where
// y is +-180, and the zoom is the scale in pixels per degree of longitude.
// A station is placed once per scale and a pan only moves the origin, as
// with one fixed east-west scale; poleward of those latitudes a station is
// drawn at the edge.
var MAX_LATITUDE = 85.0511287798066;
function mercatorY(lat) {
  var phi = Math.max(-MAX_LATITUDE, Math.min(MAX_LATITUDE, lat)) * Math.PI / 180;
  return 180 / Math.PI * Math.log(Math.tan(Math.PI / 4 + phi / 2));
}
function latitudeOfY(y) { return 360 / Math.PI * Math.atan(Math.exp(y * Math.PI / 180)) - 90; }
var stationY = new Float64Array(stationCount);
for (var i = 0; i < stationCount; i++) stationY[i] = mercatorY(stationLat[i]);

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
