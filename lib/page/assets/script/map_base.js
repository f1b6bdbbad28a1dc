// The map's base, under the stations: the water, the land, the country
// borders, the graticule with its degree labels, and the scale bar (an
// element of the page, so that it can be read). Land and borders come at
// two scales: 1:110m for the world, 1:50m from FINE_FROM_ZOOM on, where the
// coarse coast would show its corners.
var FINE_FROM_ZOOM = 4;
var WATER = "#dfe9f1", LAND = "#f3efe3", COAST = "#c9bfa6", BORDER = "#a89a86", GRATICULE = "rgba(90, 110, 130, 0.28)";

// Lines as flat arrays of longitude, latitude, ..., each with its box and
// its points' Mercator y (made once), so that a frame draws only those
// near the view and projects with sums. The coarse ones come as
// arrays of numbers; the fine ones as text decoded when first needed (see
// decodeLines).
function boxedLines(lines) {
  return lines.map(function (flat) {
    var box = [Infinity, Infinity, -Infinity, -Infinity], ys = new Float64Array(flat.length >> 1);
    for (var p = 0; p + 1 < flat.length; p += 2) {
      ys[p >> 1] = mercatorY(flat[p + 1]);
      box[0] = Math.min(box[0], flat[p]);
      box[1] = Math.min(box[1], flat[p + 1]);
      box[2] = Math.max(box[2], flat[p]);
      box[3] = Math.max(box[3], flat[p + 1]);
    }
    return { points: flat, ys: ys, box: box };
  });
}

// The fine lines' text: per line, its points as differences from the one
// before (the first from 0, 0) in hundredths of a degree, each written
// zig-zag (2d for d >= 0, -2d - 1 below) in groups of five bits, lowest
// first, a group as the character '?' + group, with 32 added to every
// group but the last of a number; lines are separated by a space.
function decodeLines(text) {
  var lines = [];
  text.split(" ").forEach(function (codes) {
    if (codes === "") return;
    var values = [], value = 0, shift = 0;
    for (var k = 0; k < codes.length; k++) {
      var group = codes.charCodeAt(k) - 63;
      var more = group >= 32;
      value += (more ? group - 32 : group) * Math.pow(2, shift);
      if (more) {
        shift += 5;
      } else {
        values.push(value % 2 === 0 ? value / 2 : -(value + 1) / 2);
        value = 0;
        shift = 0;
      }
    }
    var flat = new Float64Array(values.length);
    var lon = 0, lat = 0;
    for (var p = 0; p + 1 < values.length; p += 2) {
      lon += values[p];
      lat += values[p + 1];
      flat[p] = lon / 100;
      flat[p + 1] = lat / 100;
    }
    lines.push(flat);
  });
  return lines;
}

window.pageDecodeLines = decodeLines;

var baseLayers = { coarse: null, fine: null };
function layersAt(zoom) {
  var fine = zoom >= FINE_FROM_ZOOM && typeof data.land_fine === "string";
  var key = fine ? "fine" : "coarse";
  if (baseLayers[key] === null) {
    baseLayers[key] = fine
        ? { land: boxedLines(decodeLines(data.land_fine)), borders: boxedLines(decodeLines(data.borders_fine || "")) }
        : { land: boxedLines(data.land), borders: boxedLines(decodeLines(data.borders || "")) };
  }
  return baseLayers[key];
}

// Traces the lines near the box into the context's path, each copy of the
// world (shifted by 360 degrees) that the view shows.
function traceLines(c, lines, s, box, closed) {
  var halfW = width / 2, y0 = mercatorY(view.latitude) * s + height / 2;
  for (var copy = -1; copy <= 1; copy++) {
    var shift = copy * 360;
    if (box.west > 180 + shift || box.east < -180 + shift) continue;
    var x0 = (shift - view.longitude) * s + halfW;
    lines.forEach(function (line) {
      var b = line.box;
      if (b[2] + shift < box.west || b[0] + shift > box.east || b[3] < box.south || b[1] > box.north) return;
      var flat = line.points, ys = line.ys;
      for (var p = 0; p + 1 < flat.length; p += 2) {
        var x = flat[p] * s + x0, y = y0 - ys[p >> 1] * s;
        if (p === 0) c.moveTo(x, y); else c.lineTo(x, y);
      }
      if (closed) c.closePath();
    });
  }
}

// The graticule's spacing: the smallest of these with lines at least
// GRID_PIXELS apart.
var GRID_STEPS = [0.01, 0.02, 0.05, 0.1, 0.2, 0.25, 0.5, 1, 2, 5, 10, 15, 30, 45, 90];
var GRID_PIXELS = 70;
function gridStep(s) {
  for (var k = 0; k < GRID_STEPS.length; k++) if (GRID_STEPS[k] * s >= GRID_PIXELS) return GRID_STEPS[k];
  return 90;
}

function degreeLabel(value, step, positive, negative) {
  var decimals = step >= 1 ? 0 : step >= 0.1 ? (step * 10 % 1 === 0 ? 1 : 2) : 2;
  var text = Math.abs(value).toFixed(decimals);
  if (Number(text) === 0) return "0\u00b0";
  return text + "\u00b0" + (value > 0 ? positive : negative);
}

function drawGraticule(c, s, box) {
  var step = gridStep(s);
  c.beginPath();
  var firstLon = Math.ceil(box.west / step) * step, firstLat = Math.ceil(Math.max(-MAX_LATITUDE, box.south) / step) * step;
  var lons = [], lats = [];
  for (var lon = firstLon; lon <= box.east; lon += step) {
    var x = toScreenX(lon, s);
    c.moveTo(x, Math.max(0, toScreenY(MAX_LATITUDE, s)));
    c.lineTo(x, Math.min(height, toScreenY(-MAX_LATITUDE, s)));
    lons.push([x, wrapLongitude(lon)]);
  }
  for (var lat = firstLat; lat <= Math.min(MAX_LATITUDE, box.north); lat += step) {
    var y = toScreenY(lat, s);
    c.moveTo(0, y);
    c.lineTo(width, y);
    lats.push([y, lat]);
  }
  c.strokeStyle = GRATICULE;
  c.lineWidth = 1;
  c.stroke();
  degreeLabels = [];
  // Each degree label is furniture: a station's label keeps clear of it,
  // and it is painted over the stations (see paintDegreeLabels), so that
  // dense dots never hide it.
  c.font = DEGREE_FONT;
  lons.forEach(function (l) {
    if (l[0] <= 50) return;
    var text = degreeLabel(Math.round(l[1] / step) * step, step, "E", "W"), half = c.measureText(text).width / 2;
    degreeLabels.push([text, l[0], 8.5, "center"]);
    drawnNow.furniture.push({ name: "graticule", box: [l[0] - half - 1, 2, l[0] + half + 1, 15] });
  });
  lats.forEach(function (l) {
    if (l[0] <= 16 || l[0] >= height - 30) return;
    var text = degreeLabel(Math.round(l[1] / step) * step, step, "N", "S"), w = c.measureText(text).width;
    degreeLabels.push([text, width - 4, l[0], "right"]);
    drawnNow.furniture.push({ name: "graticule", box: [width - 5 - w, l[0] - 7, width - 3, l[0] + 7] });
  });
}

// The degree labels of the frame, as [text, x, middle y, alignment] (those
// along the top in the middle of their box, 2 to 15 pixels down), painted
// on the stations' layer once the stations are drawn: each in a white halo
// as a station's label is, so that it reads over land, water and dots.
var DEGREE_FONT = "10px 'DejaVu Sans', Verdana, Arial, sans-serif", DEGREE_COLOUR = "#5f6f7f";
var degreeLabels = [];
function paintDegreeLabels(c) {
  c.font = DEGREE_FONT;
  c.textBaseline = "middle";
  c.lineJoin = "round";
  c.lineWidth = 3;
  c.strokeStyle = "#ffffff";
  c.fillStyle = DEGREE_COLOUR;
  degreeLabels.forEach(function (l) {
    c.textAlign = l[3];
    c.strokeText(l[0], l[1], l[2]);
    c.fillText(l[0], l[1], l[2]);
  });
  c.textAlign = "start";
}

// The base changes with the view alone: a frame for a search or the kinds
// (a keystroke) keeps the last one painted and notes its degree labels
// again. resize() clears the canvas, and forgets it.
var basePainted = null;  // the view it shows, and its degree labels' furniture
function drawBase(s) {
  var c = landContext;
  var key = [view.longitude, view.latitude, view.zoom, width, height, ratio, deviceWidth, deviceHeight].join();
  if (basePainted !== null && basePainted.key === key) {
    Array.prototype.push.apply(drawnNow.furniture, basePainted.furniture);
    drawScaleBar(s);
    return;
  }
  var noted = drawnNow.furniture.length;
  c.setTransform(ratio, 0, 0, ratio, 0, 0);
  c.fillStyle = WATER;
  c.fillRect(0, 0, width, height);
  var box = visibleBox();
  var layers = layersAt(view.zoom);
  c.beginPath();
  traceLines(c, layers.land, s, box, true);
  c.fillStyle = LAND;
  c.fill("evenodd");
  c.strokeStyle = COAST;
  c.lineWidth = 1;
  c.stroke();
  c.beginPath();
  traceLines(c, layers.borders, s, box, false);
  c.strokeStyle = BORDER;
  c.lineWidth = 0.7;
  c.stroke();
  drawGraticule(c, s, box);
  basePainted = { key: key, furniture: drawnNow.furniture.slice(noted) };
  drawScaleBar(s);
}

// The scale bar: a round length in kilometres and one in nautical miles,
// each about 60 to 150 pixels long, true along the parallel at the centre.
var scaleKm = document.getElementById("scale-km"), scaleNm = document.getElementById("scale-nm");
var KM_PER_DEGREE = 111.32, KM_PER_NM = 1.852;
function roundLength(most) {
  var power = Math.pow(10, Math.floor(Math.log10(most)));
  var choices = [5, 2, 1];
  for (var k = 0; k < choices.length; k++) if (choices[k] * power <= most) return choices[k] * power;
  return power;
}
function setBar(element, length, pixels, unit) {
  var text = (length >= 1 ? String(length) : length.toPrecision(1)) + " " + unit;
  if (element.textContent !== text) { element.textContent = text; furnitureMoved(); }
  var w = Math.round(pixels) + "px";
  if (element.style.width !== w) { element.style.width = w; furnitureMoved(); }
}
function drawScaleBar(s) {
  var kmPerPixel = KM_PER_DEGREE * Math.cos(view.latitude * Math.PI / 180) / s;
  if (!(kmPerPixel > 0)) kmPerPixel = KM_PER_DEGREE / s;
  var km = roundLength(150 * kmPerPixel), nm = roundLength(150 * kmPerPixel / KM_PER_NM);
  setBar(scaleKm, km, km / kmPerPixel, "km");
  setBar(scaleNm, nm, nm * KM_PER_NM / kmPerPixel, "NM");
}
