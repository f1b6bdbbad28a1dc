// Drawing the stations over the map's base: as pixels when there are many
// in sight, as symbols with labels when there are few. Those that do not
// match the search go first, faint; then NDBs, translucent as pixels; then
// VORs, so that the matches lie above the rest. Where a VOR's dot falls on
// an NDB's, the pixel takes a colour of its own, the VOR's blended over the
// NDB's: where stations are dense, a VOR would otherwise hide every NDB.
var littleEndian = new Uint8Array(new Uint32Array([1]).buffer)[0] === 1;
function pixel(r, g, b, a) {
  return littleEndian ? ((a << 24) | (b << 16) | (g << 8) | r) >>> 0 : ((r << 24) | (g << 16) | (b << 8) | a) >>> 0;
}
var VOR_COLOUR = "#1c4f9c", NDB_COLOUR = "#a0306f", FAINT_COLOUR = "#8d99a6";
var VOR_PIXEL = pixel(0x1c, 0x4f, 0x9c, 255), NDB_PIXEL = pixel(0xa0, 0x30, 0x6f, 170);
var FAINT_PIXEL = pixel(0x8d, 0x99, 0xa6, 110);
// Three fifths of the VOR's colour over two of the NDB's, opaque.
var BOTH_PIXEL = pixel(0x51, 0x43, 0x8a, 255);
// The pixel a dot of `colour` leaves over `below`.
function dotOver(below, colour) {
  return colour === VOR_PIXEL && (below === NDB_PIXEL || below === BOTH_PIXEL) ? BOTH_PIXEL : colour;
}
// Below this many stations in sight, they are drawn as symbols with labels.
var SYMBOLS_BELOW = 3000, LABELS_BELOW = 400;

// The stations in sight, by layer (faint, NDB, VOR), gathered while there
// are few enough to be drawn as symbols.
var layerLists = [new Uint32Array(SYMBOLS_BELOW), new Uint32Array(SYMBOLS_BELOW), new Uint32Array(SYMBOLS_BELOW)];
var layerColours = [FAINT_PIXEL, NDB_PIXEL, VOR_PIXEL];

// The stations in the order they are drawn, NDBs before VORs, so that one
// pass draws the upper kind last.
var drawOrder = (function () {
  var order = new Uint32Array(stationCount), n = 0;
  for (var k = 0; k < stationCount; k++) if (kindCode[stationRecord[k]] !== KIND.VOR) order[n++] = k;
  for (k = 0; k < stationCount; k++) if (kindCode[stationRecord[k]] === KIND.VOR) order[n++] = k;
  return order;
})();
var drawRecord = new Uint32Array(stationCount), drawVor = new Uint8Array(stationCount);
for (var i = 0; i < stationCount; i++) {
  drawRecord[i] = stationRecord[drawOrder[i]];
  drawVor[i] = kindCode[drawRecord[i]] === KIND.VOR ? 1 : 0;
}

// Each station's place in device pixels on the whole world at the current
// scale, as whole pixels from 180 W and 90 N, made once per scale: a pan
// only moves the origin, so a frame is integer sums, and the dots keep
// their places to the pixel as the map moves.
var worldX = new Int32Array(stationCount), worldY = new Int32Array(stationCount);
var worldScale = null, worldRatio = null;
function placeOnWorld(dsx, ds) {
  if (worldScale === ds && worldRatio === dsx) return;
  for (var j = 0; j < stationCount; j++) {
    var st = drawOrder[j];
    worldX[j] = Math.round((stationLon[st] + 180) * dsx);
    worldY[j] = Math.round((90 - stationLat[st]) * ds);
  }
  worldScale = ds;
  worldRatio = dsx;
}

// Draws the dots of the stations whose mask is `want` as square dots of
// `dot` device pixels, and gathers the first of them in sight into the
// layer lists; returns how many lie in sight (within `margin` pixels).
var gathered = [0, 0, 0];
function drawDots(want, dot, margin, originX, originY, worldWidth) {
  var from = -(dot >> 1), to = from + dot - 1;
  var w = deviceWidth, h = deviceHeight, left = w / 2 - worldWidth / 2, right = left + worldWidth;
  var inSight = 0;
  for (var j = 0; j < stationCount; j++) {
    if (shownMask[drawRecord[j]] !== want) continue;
    var px = worldX[j] - originX;
    if (px < left) px += worldWidth; else if (px >= right) px -= worldWidth;
    if (px < -margin || px >= w + margin) continue;
    var py = worldY[j] - originY;
    if (py < -margin || py >= h + margin) continue;
    var layer = want === OTHER ? 0 : drawVor[j] === 1 ? 2 : 1;
    if (inSight < SYMBOLS_BELOW) layerLists[layer][gathered[layer]++] = drawOrder[j];
    inSight++;
    var colour = layerColours[layer];
    if (px + from >= 0 && px + to < w && py + from >= 0 && py + to < h) {
      for (var row = (py + from) * w + px + from, end = (py + to) * w + px + from; row <= end; row += w) {
        for (var x = row, xEnd = row + dot; x < xEnd; x++) pixels[x] = dotOver(pixels[x], colour);
      }
    } else {
      for (var dy = from; dy <= to; dy++) {
        var yy = py + dy;
        if (yy < 0 || yy >= h) continue;
        for (var dx = from; dx <= to; dx++) {
          var xx = px + dx;
          if (xx >= 0 && xx < w) pixels[yy * w + xx] = dotOver(pixels[yy * w + xx], colour);
        }
      }
    }
  }
  return inSight;
}

// Zoomed out, where the whole world at the current scale is a picture of
// at most WORLD_PIXELS, the dots are drawn once onto it, and a frame only
// copies the part in sight (twice where the view crosses 180): a pan costs
// a copy, not a pass over every station. The picture is made again when
// the scale, the search or the kinds change.
var WORLD_PIXELS = 6000000;
var worldCanvas = document.createElement("canvas"), worldContext = worldCanvas.getContext("2d");
var worldFor = null;  // what the picture shows: scale and filter
function pictureIsCurrent(ds, worldWidth) {
  return worldFor !== null && worldFor.ds === ds && worldFor.ratio === ratio && worldFor.filter === lastFilter &&
      worldFor.width === worldWidth;
}
function makeWorldPicture(dot, ds, worldWidth) {
  var pad = dot, h = Math.round(180 * ds) + 2 * pad;
  var picture = worldContext.createImageData(worldWidth, h), out = new Uint32Array(picture.data.buffer);
  var from = -(dot >> 1), to = from + dot - 1;
  [OTHER, SHOWN].forEach(function (want) {
    if (want === OTHER && state.query === "") return;
    for (var j = 0; j < stationCount; j++) {
      if (shownMask[drawRecord[j]] !== want) continue;
      var colour = layerColours[want === OTHER ? 0 : drawVor[j] === 1 ? 2 : 1];
      var px = worldX[j], py = worldY[j] + pad;
      for (var dy = from; dy <= to; dy++) {
        var row = (py + dy) * worldWidth;
        for (var dx = from; dx <= to; dx++) {
          var xx = px + dx;
          if (xx < 0) xx += worldWidth; else if (xx >= worldWidth) xx -= worldWidth;
          out[row + xx] = dotOver(out[row + xx], colour);
        }
      }
    }
  });
  worldCanvas.width = worldWidth;
  worldCanvas.height = h;
  worldContext.putImageData(picture, 0, 0);
  worldFor = { ds: ds, ratio: ratio, filter: lastFilter, width: worldWidth, pad: pad };
}
// A new scale or search is drawn dot by dot at once, and the picture for
// whatever the view is then made a moment later: a keystroke or a zoom
// does not wait for it.
var pictureTimer = null;
function makePictureSoon() {
  if (pictureTimer !== null) return;
  pictureTimer = setTimeout(function () {
    pictureTimer = null;
    var s = scale(), dsx = s * xScale * ratio, ds = s * ratio, worldWidth = Math.round(360 * dsx);
    var dot = Math.max(3, Math.round(3 * ratio));
    if (worldWidth * (180 * ds + 2 * dot) > WORLD_PIXELS || pictureIsCurrent(ds, worldWidth)) return;
    placeOnWorld(dsx, ds);
    makeWorldPicture(dot, ds, worldWidth);
  }, 150);
}

// Whether at least SYMBOLS_BELOW stations drawn lie in sight; stops
// counting there.
function manyInSight(margin, originX, originY, worldWidth) {
  var w = deviceWidth, h = deviceHeight, left = w / 2 - worldWidth / 2, right = left + worldWidth;
  var hidden = state.query === "" ? HIDDEN : -1, inSight = 0;
  for (var j = 0; j < stationCount; j++) {
    var shown = shownMask[drawRecord[j]];
    if (shown === HIDDEN || shown === hidden) continue;
    var px = worldX[j] - originX;
    if (px < left) px += worldWidth; else if (px >= right) px -= worldWidth;
    if (px < -margin || px >= w + margin) continue;
    var py = worldY[j] - originY;
    if (py < -margin || py >= h + margin) continue;
    if (++inSight >= SYMBOLS_BELOW) return true;
  }
  return false;
}

// Returns how many matches lie in sight, or SYMBOLS_BELOW where there are
// at least that many stations and the count stopped there.
function drawStations(s) {
  // Stations that do not match the search go first, faint, then the
  // matches; a longitude is taken on the side of 180 nearest the centre.
  var dsx = s * xScale * ratio, ds = s * ratio;
  placeOnWorld(dsx, ds);
  var worldWidth = Math.round(360 * dsx);
  var originX = Math.round((view.longitude + 180) * dsx - deviceWidth / 2);
  var originY = Math.round((90 - view.latitude) * ds - deviceHeight / 2);
  var dot = Math.max(3, Math.round(3 * ratio)), margin = Math.ceil(8 * ratio);
  stationContext.setTransform(1, 0, 0, 1, 0, 0);
  if (worldWidth * (180 * ds + 2 * dot) <= WORLD_PIXELS) {
    if (pictureIsCurrent(ds, worldWidth) && manyInSight(margin, originX, originY, worldWidth)) {
      stationContext.clearRect(0, 0, deviceWidth, deviceHeight);
      for (var copy = -1; copy <= 1; copy++) {
        var x = copy * worldWidth - originX;
        if (x < deviceWidth && x + worldWidth > 0) stationContext.drawImage(worldCanvas, x, -originY - worldFor.pad);
      }
      stationContext.setTransform(ratio, 0, 0, ratio, 0, 0);
      drawHighlight(s);
      return SYMBOLS_BELOW;  // at least that many in sight
    }
    if (!pictureIsCurrent(ds, worldWidth)) makePictureSoon();
  }
  gathered[0] = gathered[1] = gathered[2] = 0;
  pixels.fill(0);
  var faint = state.query !== "" ? drawDots(OTHER, dot, margin, originX, originY, worldWidth) : 0;
  var n = drawDots(SHOWN, dot, margin, originX, originY, worldWidth);
  var counts = gathered;
  if (n + faint >= SYMBOLS_BELOW) {
    stationContext.putImageData(image, 0, 0);
  } else {
    stationContext.clearRect(0, 0, deviceWidth, deviceHeight);
    stationContext.setTransform(ratio, 0, 0, ratio, 0, 0);
    drawSymbols(layerLists[0], counts[0], s, true);
    drawSymbols(layerLists[1], counts[1], s, false);
    drawSymbols(layerLists[2], counts[2], s, false);
    if (n < LABELS_BELOW) drawLabels(s, counts);
  }
  stationContext.setTransform(ratio, 0, 0, ratio, 0, 0);
  drawHighlight(s);
  return n;
}

// The labels of the matches in sight, VORs first, each where it has room.
function drawLabels(s, counts) {
  var c = stationContext;
  c.font = "10px 'DejaVu Sans', Verdana, Arial, sans-serif";
  c.textBaseline = "middle";
  var placed = [];
  [2, 1].forEach(function (layer) {
    for (var j = 0; j < counts[layer]; j++) {
      var st = layerLists[layer][j];
      var record = stationRecord[st];
      var x = toScreenX(stationLon[st], s), y = toScreenY(stationLat[st], s);
      var frequency = frequencyLabel(record);
      var label = (data.ident[record] || "") + (frequency !== null ? " " + frequency : "");
      var spot = placeLabel(placed, x, y, c.measureText(label).width);
      if (spot !== null) {
        c.fillStyle = layer === 2 ? VOR_COLOUR : NDB_COLOUR;
        c.fillText(label, spot[0], spot[1]);
      }
    }
  });
}

function drawSymbols(list, n, s, faint) {
  var c = stationContext;
  c.globalAlpha = faint ? 0.35 : 1;
  c.lineWidth = 1.5;
  for (var j = 0; j < n; j++) {
    var st = list[j];
    var record = stationRecord[st];
    var x = toScreenX(stationLon[st], s), y = toScreenY(stationLat[st], s);
    var vor = kindCode[record] === KIND.VOR;
    c.beginPath();
    if (faint) {
      c.arc(x, y, 3, 0, 2 * Math.PI);
      c.fillStyle = FAINT_COLOUR;
      c.fill();
      continue;
    }
    if (vor) {
      for (var corner = 0; corner < 6; corner++) {
        var angle = corner * Math.PI / 3;
        var cx = x + 5.5 * Math.cos(angle), cy = y + 5.5 * Math.sin(angle);
        if (corner === 0) c.moveTo(cx, cy); else c.lineTo(cx, cy);
      }
      c.closePath();
      c.fillStyle = "#ffffff";
      c.fill();
      c.strokeStyle = VOR_COLOUR;
      c.stroke();
      var course = data.course_deg[record];
      if (course !== null) {
        c.beginPath();
        c.moveTo(x, y);
        c.lineTo(x + 14 * Math.sin(course * Math.PI / 180), y - 14 * Math.cos(course * Math.PI / 180));
        c.stroke();
      }
      c.fillStyle = VOR_COLOUR;
      c.fillRect(x - 1.5, y - 1.5, 3, 3);
    } else {
      c.arc(x, y, 4.5, 0, 2 * Math.PI);
      c.fillStyle = NDB_COLOUR;
      c.fill();
      c.strokeStyle = "#ffffff";
      c.lineWidth = 1;
      c.stroke();
      c.lineWidth = 1.5;
    }
  }
  c.globalAlpha = 1;
}

// A label tries the places about its symbol in order of preference, upper
// right first; one that would overlap a label already placed tries the
// next, and one with no room is left out rather than drawn over another.
var LABEL_HEIGHT = 12;
function placeLabel(placed, x, y, labelWidth) {
  var spots = [[x + 8, y - LABEL_HEIGHT - 1], [x + 8, y + 1], [x - 8 - labelWidth, y - LABEL_HEIGHT - 1],
               [x - 8 - labelWidth, y + 1]];
  for (var k = 0; k < spots.length; k++) {
    var left = spots[k][0], top = spots[k][1], free = true;
    for (var j = 0; j < placed.length && free; j++) {
      var box = placed[j];
      free = left >= box[2] || left + labelWidth <= box[0] || top >= box[3] || top + LABEL_HEIGHT <= box[1];
    }
    if (free) {
      placed.push([left, top, left + labelWidth, top + LABEL_HEIGHT]);
      return [left, top + LABEL_HEIGHT / 2];
    }
  }
  return null;
}

var selected = null;  // a record
var hovered = null;   // a station index
window.pageHovered = function () { return hovered; };
function drawHighlight(s) {
  var marks = [];
  if (selected !== null && shownMask[selected] === SHOWN && stationIndexOf[selected] >= 0) marks.push(stationIndexOf[selected]);
  if (hovered !== null) marks.push(hovered);
  marks.forEach(function (st) {
    var c = stationContext;
    c.beginPath();
    c.arc(toScreenX(stationLon[st], s), toScreenY(stationLat[st], s), 9, 0, 2 * Math.PI);
    c.strokeStyle = "#e0a000";
    c.lineWidth = 2.5;
    c.stroke();
  });
}
var stationIndexOf = new Int32Array(count).fill(-1);
for (var i = 0; i < stationCount; i++) stationIndexOf[stationRecord[i]] = i;

var drawPending = false;
function draw() {
  var started = performance.now();
  var s = scale();
  drawBase(s);
  drawStations(s);
  if (state.inViewOnly) viewTableSoon();
  var took = performance.now() - started;
  window.pageTimings.lastDrawMs = took;
  window.pageTimings.recentDrawsMs.push(took);
  if (window.pageTimings.recentDrawsMs.length > 100) window.pageTimings.recentDrawsMs.shift();
  window.pageTimings.draws++;
  if (window.pageTimings.firstDrawMs === null) window.pageTimings.firstDrawMs = performance.now();
  drawPending = false;
  saveStateSoon();
}
function requestDraw() {
  if (drawPending) return;
  drawPending = true;
  requestAnimationFrame(draw);
}
