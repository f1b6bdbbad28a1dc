// The map's canvases and its view: where it looks, how far in, and the
// projection between degrees and the canvas's pixels. Positions on the
// page are in CSS pixels; the canvases hold device pixels (ratio to one),
// so that the map is sharp on every screen.
var mapElement = document.getElementById("map");
var landCanvas = document.getElementById("land-layer");
var stationCanvas = document.getElementById("station-layer");
var landContext = landCanvas.getContext("2d");
var stationContext = stationCanvas.getContext("2d");
var width = 0, height = 0;              // CSS pixels
var ratio = 1;                          // device pixels per CSS pixel
var deviceWidth = 0, deviceHeight = 0;  // the canvases' own pixels
var image = null, pixels = null;

// The view as plain data: the centre in degrees and the zoom, CSS pixels
// per degree of longitude as a power of two (see mercatorY). The centre's longitude stays
// within -180 to 180; the map wraps across 180.
var view = { longitude: (west + east) / 2, latitude: (south + north) / 2, zoom: 0 };
window.pageView = view;
// How long the page takes, for the benchmark: the first full draw (since
// the navigation began), the last draws, the last search or filter, the
// last fit and the last change of the "in view only" switch; and, for the
// tests, how many pictures of faint dots have been made for a view (see
// makeFaintPictureSoon) and whether the last frame copied one.
window.pageTimings = { firstDrawMs: null, lastDrawMs: null, recentDrawsMs: [], lastUpdateMs: null, draws: 0,
                       lastFitMs: null, lastViewSwitchMs: null, faintPictures: 0, lastFrameCopiedFaint: false };
function scale() { return Math.pow(2, view.zoom); }
var MIN_ZOOM = -4, MAX_ZOOM = 16, FOCUS_ZOOM = 8;

// A longitude, or a difference of two, brought within -180 to 180.
function wrapLongitude(lon) { return lon - 360 * Math.floor((lon + 180) / 360); }

// The smallest box of longitudes that holds them all: [west, east], with
// east up to west + 360 for a box across 180. A box nearly the world's
// width is read best the usual way round, so across 180 is taken only
// where it is smaller by a tenth of the world.
var ACROSS_180_GAIN = 36;
function longitudeSpan(longitudes) {
  var n = longitudes.length, lo = Infinity, hi = -Infinity, k;
  for (k = 0; k < n; k++) {
    if (longitudes[k] < lo) lo = longitudes[k];
    if (longitudes[k] > hi) hi = longitudes[k];
  }
  if (!(hi > lo)) return [lo, hi];
  // The widest gap between neighbours is what a box across 180 leaves out.
  // With n buckets over the span it is wider than a bucket, so it
  // lies between one bucket's highest and the next filled one's lowest:
  // found without sorting half a million longitudes.
  var buckets = n, bucketWidth = (hi - lo) / buckets;
  var lowest = new Float64Array(buckets).fill(Infinity), highest = new Float64Array(buckets).fill(-Infinity);
  for (k = 0; k < n; k++) {
    var v = longitudes[k], b = Math.min(buckets - 1, Math.floor((v - lo) / bucketWidth));
    if (v < lowest[b]) lowest[b] = v;
    if (v > highest[b]) highest[b] = v;
  }
  var gap = 0, below = lo, above = hi, before = highest[0];
  for (k = 1; k < buckets; k++) {
    if (lowest[k] === Infinity) continue;
    if (lowest[k] - before > gap) { gap = lowest[k] - before; below = before; above = lowest[k]; }
    before = highest[k];
  }
  var usualSpan = hi - lo, acrossSpan = 360 - gap;
  var needed = usualSpan > 360 - ACROSS_180_GAIN ? ACROSS_180_GAIN : 0;
  if (usualSpan - acrossSpan <= needed) return [lo, hi];
  return [above, below + 360];
}

// The view that holds the stations given (indexes into the station arrays)
// with a margin; one station, or none apart, is centred at FOCUS_ZOOM.
var FIT_MARGIN_X = 40, FIT_MARGIN_Y = 36;
function viewOf(list, n) {
  var longitudes = new Float64Array(n), lo = Infinity, hi = -Infinity;
  for (var k = 0; k < n; k++) {
    longitudes[k] = stationLon[list[k]];
    lo = Math.min(lo, stationY[list[k]]);
    hi = Math.max(hi, stationY[list[k]]);
  }
  var span = longitudeSpan(longitudes);
  var result = { longitude: wrapLongitude((span[0] + span[1]) / 2), latitude: latitudeOfY((lo + hi) / 2), zoom: FOCUS_ZOOM };
  if (span[1] - span[0] > 1e-6 || hi - lo > 1e-6) {
    var spanX = Math.max(0.01, (span[1] - span[0]) * 1.12);
    var spanY = Math.max(0.01, (hi - lo) * 1.12);
    // Clear of the zoom buttons and of the legend and scale bar below.
    var fit = Math.min(Math.max(width - 2 * FIT_MARGIN_X, 100) / spanX, Math.max(height - 2 * FIT_MARGIN_Y, 100) / spanY);
    result.zoom = Math.min(FOCUS_ZOOM, Math.log2(fit));
  }
  result.zoom = Math.max(MIN_ZOOM, Math.min(MAX_ZOOM, result.zoom));
  return result;
}

function fitView() {
  if (stationCount === 0) {
    view.longitude = 0;
    view.latitude = 0;
    view.zoom = Math.max(MIN_ZOOM, Math.log2(Math.max(width, 100) / 360));
    return;
  }
  var all = new Uint32Array(stationCount);
  for (var k = 0; k < stationCount; k++) all[k] = k;
  Object.assign(view, viewOf(all, stationCount));
}

// Screen positions in CSS pixels; a longitude is drawn where it lies
// nearest the centre, on either side of 180.
function toScreenX(lon, s) { return wrapLongitude(lon - view.longitude) * s + width / 2; }
// The centre's Mercator y, worked out again only when the view's latitude
// has changed: a frame asks it once per station.
var centreYFor = null, centreY = 0;
function viewCentreY() {
  if (view.latitude !== centreYFor) {
    centreYFor = view.latitude;
    centreY = mercatorY(view.latitude);
  }
  return centreY;
}
function toScreenY(lat, s) { return (viewCentreY() - mercatorY(lat)) * s + height / 2; }
function stationScreenY(st, s) { return (viewCentreY() - stationY[st]) * s + height / 2; }
function toLongitude(x) { return view.longitude + (x - width / 2) / scale(); }
function toLatitude(y) { return latitudeOfY(viewCentreY() - (y - height / 2) / scale()); }
// The view's centre moved by pixels (right and down), its latitude kept
// where Mercator reaches.
function clampLatitude(lat) { return Math.max(-MAX_LATITUDE, Math.min(MAX_LATITUDE, lat)); }
function centreMovedBy(longitude, latitude, dx, dy) {
  view.longitude = wrapLongitude(longitude + dx / scale());
  view.latitude = clampLatitude(latitudeOfY(mercatorY(latitude) - dy / scale()));
}

// The box of longitudes and latitudes in sight, edges included.
function visibleBox() {
  var w = toLongitude(0), e = toLongitude(width);
  return { west: w, east: e, south: toLatitude(height), north: toLatitude(0), allLongitudes: e - w >= 360 };
}
window.pageVisibleBox = visibleBox;
window.pageLonLatAt = function (x, y) { return [toLongitude(x), toLatitude(y)]; };

// The canvases follow the map's box, which changes as the page fills in
// (the bar above wraps once the count is written) and with the window;
// returns whether it had changed. A draw follows it first, so that the
// first frame is drawn once, at the box's final size, and not again when
// the observer of the box sees it change after.
function followMapBox() {
  if (Math.max(1, mapElement.clientWidth) === width && Math.max(1, mapElement.clientHeight) === height &&
      (window.devicePixelRatio || 1) === ratio) {
    return false;
  }
  resize();
  renderRows(true);
  return true;
}
function resize() {
  furnitureMoved();
  width = Math.max(1, mapElement.clientWidth);
  height = Math.max(1, mapElement.clientHeight);
  ratio = window.devicePixelRatio || 1;
  deviceWidth = Math.max(1, Math.round(width * ratio));
  deviceHeight = Math.max(1, Math.round(height * ratio));
  [landCanvas, stationCanvas].forEach(function (canvas) {
    canvas.width = deviceWidth;
    canvas.height = deviceHeight;
    canvas.style.width = width + "px";
    canvas.style.height = height + "px";
  });
  image = stationContext.createImageData(deviceWidth, deviceHeight);
  pixels = new Uint32Array(image.data.buffer);
  basePainted = null;
}
