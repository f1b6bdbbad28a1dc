// The map's canvases and its view: where it looks, how far in, and the
// projection between degrees and the canvas's pixels.
var mapElement = document.getElementById("map");
var landCanvas = document.getElementById("land-layer");
var stationCanvas = document.getElementById("station-layer");
var landContext = landCanvas.getContext("2d");
var stationContext = stationCanvas.getContext("2d");
var width = 0, height = 0, image = null, pixels = null;

// The view as plain data: the centre in degrees and the zoom, pixels per
// degree of latitude as a power of two.
var view = { longitude: (west + east) / 2, latitude: (south + north) / 2, zoom: 0 };
window.pageView = view;
// How long the page takes, for the benchmark: the first full draw (since
// the navigation began), the last draws and the last search or filter.
window.pageTimings = { firstDrawMs: null, lastDrawMs: null, recentDrawsMs: [], lastUpdateMs: null, draws: 0 };
function scale() { return Math.pow(2, view.zoom); }
var MIN_ZOOM = -4, MAX_ZOOM = 16;

function fitView() {
  var spanX = Math.max(0.5, (east - west) * 1.12) * xScale;
  var spanY = Math.max(0.5, (north - south) * 1.12);
  var fit = Math.min(Math.max(width, 100) / spanX, Math.max(height, 100) / spanY);
  view.longitude = (west + east) / 2;
  view.latitude = (south + north) / 2;
  view.zoom = Math.max(MIN_ZOOM, Math.min(MAX_ZOOM, Math.log2(fit)));
}

function toScreenX(lon, s) { return (lon - view.longitude) * s * xScale + width / 2; }
function toScreenY(lat, s) { return (view.latitude - lat) * s + height / 2; }
function toLongitude(x) { return view.longitude + (x - width / 2) / (scale() * xScale); }
function toLatitude(y) { return view.latitude - (y - height / 2) / scale(); }

function resize() {
  width = Math.max(1, mapElement.clientWidth);
  height = Math.max(1, mapElement.clientHeight);
  [landCanvas, stationCanvas].forEach(function (canvas) {
    canvas.width = width;
    canvas.height = height;
    canvas.style.width = width + "px";
    canvas.style.height = height + "px";
  });
  image = stationContext.createImageData(width, height);
  pixels = new Uint32Array(image.data.buffer);
}
