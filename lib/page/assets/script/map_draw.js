// Drawing the stations over the map's base: as pixels when there are many
// in sight, as symbols with labels when there are fewer. Those that do not
// match the search go first, faint; then NDBs, translucent as pixels; then
// VORs, so that the matches lie above the rest. Where a VOR's dot falls on
// an NDB's, the pixel takes a colour of its own, apart from both: where
// stations are dense, a VOR would otherwise hide every NDB. What matters
// (the matches of a search, and what a page marks: errors, changes) is
// drawn last, at least STANDOUT_SIZE pixels across with a white halo, at
// every zoom.
var littleEndian = new Uint8Array(new Uint32Array([1]).buffer)[0] === 1;
function pixel(r, g, b, a) {
  return littleEndian ? ((a << 24) | (b << 16) | (g << 8) | r) >>> 0 : ((r << 24) | (g << 16) | (b << 8) | a) >>> 0;
}
var VOR_COLOUR = "#1c4f9c", NDB_COLOUR = "#a0306f", FAINT_COLOUR = "#8d99a6";
var VOR_PIXEL = pixel(0x1c, 0x4f, 0x9c, 255), NDB_PIXEL = pixel(0xa0, 0x30, 0x6f, 170);
var FAINT_PIXEL = pixel(0x8d, 0x99, 0xa6, 110);
// A VOR's dot over an NDB's: a green, of a hue far from the blue's and
// the purple's, and lighter than either, so that where nearly every dot
// lies on another (a dense cluster) the map is not a dark blot that
// outweighs the lone stations about it.
var BOTH_COLOUR = "#8cbf69", BOTH_PIXEL = pixel(0x8c, 0xbf, 0x69, 255);
// The pixel a dot of `colour` leaves over `below`.
function dotOver(below, colour) {
  return colour === VOR_PIXEL && (below === NDB_PIXEL || below === BOTH_PIXEL) ? BOTH_PIXEL : colour;
}
// Below this many stations in sight, they are drawn as symbols with labels
// (as many labels as have room).
var SYMBOLS_BELOW = 3000;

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
var drawPlace = new Uint32Array(stationCount);  // per station, its place in drawOrder
for (var i = 0; i < stationCount; i++) {
  drawRecord[i] = stationRecord[drawOrder[i]];
  drawVor[i] = kindCode[drawRecord[i]] === KIND.VOR ? 1 : 0;
  drawPlace[drawOrder[i]] = i;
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
    worldY[j] = Math.round((180 - stationY[st]) * ds);
  }
  worldScale = ds;
  worldRatio = dsx;
}

// At a whole device pixel ratio of 2 or more the dots are set in a picture
// of one pixel a CSS pixel (dotPixels), DOT_CSS pixels across, which is
// then scaled up without smoothing: a quarter of the pixels to write at a
// ratio of 2, and each dot still a sharp square of whole device pixels.
var DOT_CSS = 3;
var dotScale = 1, dotImage = null, dotPixels = null;
var dotCanvas = document.createElement("canvas"), dotContext = dotCanvas.getContext("2d");
// A page that paints marks over the dots (paintOverDots) sets them in
// device pixels, so its dots are too.
var marksOverDots = false;
function chooseDotPicture() {
  dotScale = !marksOverDots && ratio >= 2 && ratio === Math.round(ratio) && deviceWidth === width * ratio ? ratio : 1;
  if (dotScale > 1 && (dotImage === null || dotImage.width !== width || dotImage.height !== height)) {
    dotCanvas.width = width;
    dotCanvas.height = height;
    dotImage = dotContext.createImageData(width, height);
    dotPixels = new Uint32Array(dotImage.data.buffer);
  }
  return dotScale;
}
// Draws the dots of the stations whose mask is `want` (or, for NOT_HIDDEN,
// every station not HIDDEN, faint) as square dots of `dot` pixels (device
// pixels, or CSS pixels into dotPixels), and gathers the first of them in
// sight into the layer lists unless `noGather`; returns how many lie in
// sight (within `margin` device pixels).
var NOT_HIDDEN = 3;
var gathered = [0, 0, 0];
function drawDots(want, dot, margin, originX, originY, worldWidth, noGather) {
  var from = -(dot >> 1), to = from + dot - 1, q = dotScale, target = q > 1 ? dotPixels : pixels;
  var w = q > 1 ? width : deviceWidth, h = q > 1 ? height : deviceHeight;
  var left = deviceWidth / 2 - worldWidth / 2, right = left + worldWidth;
  var inSight = 0;
  for (var j = 0; j < stationCount; j++) {
    var shown = shownMask[drawRecord[j]];
    if (want === NOT_HIDDEN ? shown === HIDDEN : shown !== want) continue;
    var px = worldX[j] - originX;
    if (px < left) px += worldWidth; else if (px >= right) px -= worldWidth;
    if (px < -margin || px >= deviceWidth + margin) continue;
    var py = worldY[j] - originY;
    if (py < -margin || py >= deviceHeight + margin) continue;
    var layer = want !== SHOWN ? 0 : drawVor[j] === 1 ? 2 : 1;
    if (inSight < SYMBOLS_BELOW && !noGather) layerLists[layer][gathered[layer]++] = drawOrder[j];
    inSight++;
    if (q > 1) {
      px = Math.floor(px / q);
      py = Math.floor(py / q);
    }
    var colour = layerColours[layer];
    if (px + from >= 0 && px + to < w && py + from >= 0 && py + to < h) {
      // Only a VOR's dot depends on what lies below it.
      var over = colour === VOR_PIXEL;
      for (var row = (py + from) * w + px + from, end = (py + to) * w + px + from; row <= end; row += w) {
        if (over) {
          for (var x = row, xEnd = row + dot; x < xEnd; x++) target[x] = dotOver(target[x], colour);
        } else {
          for (var x2 = row, x2End = row + dot; x2 < x2End; x2++) target[x2] = colour;
        }
      }
    } else {
      for (var dy = from; dy <= to; dy++) {
        var yy = py + dy;
        if (yy < 0 || yy >= h) continue;
        for (var dx = from; dx <= to; dx++) {
          var xx = px + dx;
          if (xx >= 0 && xx < w) target[yy * w + xx] = dotOver(target[yy * w + xx], colour);
        }
      }
    }
  }
  return inSight;
}

// What a page paints over the dots, into the same pixels (worldcheck's
// rings): it is part of the picture of the world and of a frame drawn dot
// by dot alike, so that where stations are dots a page's marks cost a pan
// no more than the dots do. `target` is a picture of device pixels: its
// `out`, `w` by `h`, whose corner lies at (`originX`, `originY`) on the
// world at the current scale, `worldWidth` wide; `wraps` where the picture
// is the whole world's width, so that a mark across 180 comes round.
function paintOverDots(target) {}
// A mark of device pixels, as offsets [dx, dy, dx, dy, ...] from the
// corner of a station's dot, a ring of `radius` and `lineWidth` CSS
// pixels about the dot's middle: whole pixels whose centres lie on the
// line, so that a ring keeps its size and place to the pixel as the map
// moves.
function ringOffsets(radius, lineWidth) {
  var dot = Math.max(3, Math.round(3 * ratio)), middle = -(dot >> 1) + (dot - 1) / 2;
  var r = radius * ratio, half = Math.max(0.5, lineWidth * ratio / 2), reach = Math.ceil(r + half + 1);
  var offsets = [];
  for (var dy = -reach; dy <= reach; dy++) {
    for (var dx = -reach; dx <= reach; dx++) {
      var off = Math.abs(Math.sqrt((dx - middle) * (dx - middle) + (dy - middle) * (dy - middle)) - r);
      if (off <= half) offsets.push(dx, dy);
    }
  }
  return Int32Array.from(offsets);
}
// The places in the drawing order of the stations of `list` (station
// indexes), ascending: a walk of them reads the places and the records in
// the order they lie in memory, as a frame's walk of every station does.
function drawPlacesOf(list) {
  var places = new Uint32Array(list.length);
  for (var k = 0; k < list.length; k++) places[k] = drawPlace[list[k]];
  return places.sort();
}
// Sets `colour` at the `offsets` about each station of `places` (the first
// `n` places in the drawing order, see drawPlacesOf) whose record is shown,
// into `target` (see paintOverDots). Zoomed out, many stations fall on one
// pixel, and a second mark of one colour about the same pixel sets nothing
// new: each pixel of the picture is marked about once.
var stampedAt = new Uint8Array(0);
function stampStations(places, n, offsets, colour, target) {
  var out = target.out, w = target.w, h = target.h, worldWidth = target.worldWidth;
  var left = w / 2 - worldWidth / 2, right = left + worldWidth, reach = 0, k;
  for (k = 0; k < offsets.length; k++) reach = Math.max(reach, Math.abs(offsets[k]));
  if (stampedAt.length < w * h) stampedAt = new Uint8Array(w * h); else stampedAt.fill(0, 0, w * h);
  for (var i = 0; i < n; i++) {
    var j = places[i];
    var px = worldX[j] - target.originX, py = worldY[j] - target.originY;
    if (py < -reach || py >= h + reach) continue;
    if (!target.wraps) {
      if (px < left) px += worldWidth; else if (px >= right) px -= worldWidth;
      if (px < -reach || px >= w + reach) continue;
    }
    if (shownMask[drawRecord[j]] !== SHOWN) continue;
    if (px >= 0 && px < w && py >= 0 && py < h) {
      if (stampedAt[py * w + px] === 1) continue;
      stampedAt[py * w + px] = 1;
    }
    if (target.wraps) {
      for (k = 0; k < offsets.length; k += 2) {
        var y = py + offsets[k + 1];
        if (y < 0 || y >= h) continue;
        var x = px + offsets[k];
        if (x < 0) x += worldWidth; else if (x >= worldWidth) x -= worldWidth;
        out[y * w + x] = colour;
      }
      continue;
    }
    for (k = 0; k < offsets.length; k += 2) {
      var yy = py + offsets[k + 1], xx = px + offsets[k];
      if (yy >= 0 && yy < h && xx >= 0 && xx < w) out[yy * w + xx] = colour;
    }
  }
}
var maskedPlaces = null;  // what the last frame set in the mask, for the next picture's counts
// Sets the obstacles' mask (see Obstacles) where each station of `places`
// that is shown reaches, `reach` CSS pixels each way, as the last frame
// placed it: the labels of a frame of dots keep clear of what a page
// painted over them.
function markStationsInMask(places, n, reach, obstacles) {
  maskedPlaces = { places: places, n: n };
  if (frameOrigin.fromPicture) {
    markStationsFromWorldSums(places, n, reach, obstacles);
    return;
  }
  var mask = obstacles.makeMask(), columns = obstacles.maskColumns, rows = mask.length / columns;
  var w = deviceWidth, h = deviceHeight, worldWidth = frameOrigin.worldWidth;
  var left = w / 2 - worldWidth / 2, right = left + worldWidth;
  var r = reach * ratio, cell = MASK_CELL * ratio;
  for (var i = 0; i < n; i++) {
    var j = places[i];
    var px = worldX[j] - frameOrigin.x, py = worldY[j] - frameOrigin.y;
    if (py < -r || py >= h + r) continue;
    if (px < left) px += worldWidth; else if (px >= right) px -= worldWidth;
    if (px < -r || px >= w + r) continue;
    if (shownMask[drawRecord[j]] !== SHOWN) continue;
    var c0 = Math.max(0, ((px - r) / cell) | 0), c1 = Math.min(columns - 1, ((px + r) / cell) | 0);
    var r0 = Math.max(0, ((py - r) / cell) | 0), r1 = Math.min(rows - 1, ((py + r) / cell) | 0);
    for (var row = r0; row <= r1; row++) mask.fill(1, row * columns + c0, row * columns + c1 + 1);
  }
}

// Where a frame copies the world's picture, the stations are counted once
// for the whole world at the picture's scale, as the picture is made once:
// the count of stations in every box from the world's corner, in squares
// of SUM_UNIT device pixels (an integral image). A frame's mask cell is
// then set where a station lies within reach of it (a square more, at
// most), from four of those counts (eight across 180), not from a walk
// over every station at every frame of a pan. The counts are made with the
// picture, of the stations the frames before set in the mask, so that no
// frame of a pan waits for them.
var SUM_UNIT = 2;
var worldSums = null;
function worldSumsOf(places, n) {
  if (worldSums !== null && worldSums.picture === worldFor && worldSums.places === places && worldSums.n === n) {
    return worldSums;
  }
  var pixelWidth = worldFor.width, pixelHeight = worldCanvas.height - 2 * worldFor.pad + 1;
  var w = Math.ceil(pixelWidth / SUM_UNIT), h = Math.ceil(pixelHeight / SUM_UNIT), stride = w + 1;
  var sums = new Int32Array(stride * (h + 1));
  for (var i = 0; i < n; i++) {
    var j = places[i];
    if (shownMask[drawRecord[j]] !== SHOWN) continue;
    var x = worldX[j] >= pixelWidth ? worldX[j] - pixelWidth : worldX[j], y = worldY[j];
    if (x >= 0 && y >= 0 && y < pixelHeight) sums[(Math.floor(y / SUM_UNIT) + 1) * stride + Math.floor(x / SUM_UNIT) + 1]++;
  }
  for (var row = 1; row <= h; row++) {
    var along = 0, at = row * stride;
    for (var column = 1; column <= w; column++) {
      along += sums[at + column];
      sums[at + column] = sums[at - stride + column] + along;
    }
  }
  worldSums = { picture: worldFor, places: places, n: n, sums: sums, width: w, height: h, pixelWidth: pixelWidth };
  return worldSums;
}
function markStationsFromWorldSums(places, n, reach, obstacles) {
  var world = worldSumsOf(places, n), sums = world.sums, stride = world.width + 1, pixelWidth = world.pixelWidth;
  var mask = obstacles.makeMask(), columns = obstacles.maskColumns, rows = mask.length / columns;
  var cell = MASK_CELL * ratio, r = reach * ratio;
  // Per mask column, the world's squares within reach: one span, or two
  // where it crosses 180 (the second empty otherwise).
  var spans = new Int32Array(4 * columns);
  for (var c = 0; c < columns; c++) {
    var x0 = Math.floor(frameOrigin.x + c * cell - r), length = Math.ceil(frameOrigin.x + (c + 1) * cell + r) - x0;
    x0 = ((x0 % pixelWidth) + pixelWidth) % pixelWidth;
    spans[4 * c] = Math.floor(x0 / SUM_UNIT);
    spans[4 * c + 1] = Math.ceil(Math.min(pixelWidth, x0 + length) / SUM_UNIT);
    spans[4 * c + 2] = 0;
    spans[4 * c + 3] = Math.min(spans[4 * c], Math.ceil(Math.max(0, x0 + length - pixelWidth) / SUM_UNIT));
  }
  for (var row = 0; row < rows; row++) {
    var y0 = Math.max(0, Math.floor((frameOrigin.y + row * cell - r) / SUM_UNIT));
    var y1 = Math.min(world.height, Math.ceil((frameOrigin.y + (row + 1) * cell + r) / SUM_UNIT));
    if (y1 <= y0) continue;
    var top = y0 * stride, bottom = y1 * stride;
    for (c = 0; c < columns; c++) {
      for (var k = 4 * c; k < 4 * c + 4; k += 2) {
        var a = spans[k], b = spans[k + 1];
        if (b > a && sums[bottom + b] - sums[bottom + a] - sums[top + b] + sums[top + a] > 0) {
          mask[row * columns + c] = 1;
          break;
        }
      }
    }
  }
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
  var pad = dot, h = Math.round(360 * ds) + 2 * pad;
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
  paintOverDots({ out: out, w: worldWidth, h: h, originX: 0, originY: -pad, worldWidth: worldWidth, wraps: true });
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
    var s = scale(), dsx = s * ratio, ds = s * ratio, worldWidth = Math.round(360 * dsx);
    var dot = Math.max(3, Math.round(3 * ratio));
    if (worldWidth * (360 * ds + 2 * dot) > WORLD_PIXELS || pictureIsCurrent(ds, worldWidth)) return;
    placeOnWorld(dsx, ds);
    makeWorldPicture(dot, ds, worldWidth);
    if (maskedPlaces !== null) worldSumsOf(maskedPlaces.places, maskedPlaces.n);
  }, 150);
}

// Where the stations are dots, a search's first keystroke would otherwise
// pass over every station twice: the faint dots of those that do not
// match, then the matches. The faint dots of every station not HIDDEN, for
// the view of the last frame, are made once the view has
// stood still a moment and the page is idle, so that each keystroke of a
// search in that view copies them and passes over the matches alone. They
// hold while the view and the scale do (the frame's key) and the records
// HIDDEN are those they were made of: the kinds, and what a page's own
// filter hides, change those in any filter's pass, so they are held
// against them once a pass (lastFilter). The last frame's view is kept
// however it was drawn: at the world's view a frame copies the world's
// picture until the first keystroke.
var faintPicture = null, lastFrame = null, faintPictureTimer = null;
function faintPictureHolds(key) {
  if (faintPicture === null || faintPicture.key !== key) return false;
  if (faintPicture.heldFor === lastFilter) return true;
  // By record, in the order they lie in memory: a keystroke's first frame
  // pays this walk.
  var hidden = faintPicture.hidden;
  for (var r = 0; r < count; r++) {
    if ((shownMask[r] === HIDDEN ? 1 : 0) !== hidden[r]) {
      faintPicture = null;
      return false;
    }
  }
  faintPicture.heldFor = lastFilter;
  return true;
}
var FAINT_PICTURE_WAIT = 300;
function makeFaintPictureSoon() {
  clearTimeout(faintPictureTimer);
  faintPictureTimer = setTimeout(function () {
    whenIdle(function () {
      var frame = lastFrame;
      if (frame === null || faintPictureHolds(frame.key)) return;
      placeOnWorld(frame.dsx, frame.ds);
      var scaled = chooseDotPicture() > 1, target = scaled ? dotPixels : pixels;
      // The frame's pixels are on the canvas by now; their buffer is free.
      target.fill(0);
      var inSight = drawDots(NOT_HIDDEN, frame.dot, frame.margin, frame.originX, frame.originY, frame.worldWidth, true);
      var hidden = new Uint8Array(count);
      for (var r = 0; r < count; r++) hidden[r] = shownMask[r] === HIDDEN ? 1 : 0;
      faintPicture = { key: frame.key, pixels: target.slice(), inSight: inSight, hidden: hidden, heldFor: lastFilter };
      window.pageTimings.faintPictures++;
    });
  }, FAINT_PICTURE_WAIT);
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

// Whether the last frame drew the stations as dots (else as symbols, the
// stations in sight gathered in layerLists), where its corner lay on the
// world at its scale, in device pixels, and whether it copied the world's
// picture.
var stationsAsDots = false;
var frameOrigin = { x: 0, y: 0, worldWidth: 1, fromPicture: false };
// Returns how many matches lie in sight, or SYMBOLS_BELOW where there are
// at least that many stations and the count stopped there.
function drawStations(s) {
  // Stations that do not match the search go first, faint, then the
  // matches; a longitude is taken on the side of 180 nearest the centre.
  var dsx = s * ratio, ds = s * ratio;
  placeOnWorld(dsx, ds);
  var worldWidth = Math.round(360 * dsx);
  var originX = Math.round((view.longitude + 180) * dsx - deviceWidth / 2);
  var originY = Math.round((180 - mercatorY(view.latitude)) * ds - deviceHeight / 2);
  var dot = Math.max(3, Math.round(3 * ratio)), margin = Math.ceil(8 * ratio);
  frameOrigin.x = originX;
  frameOrigin.y = originY;
  frameOrigin.worldWidth = worldWidth;
  frameOrigin.fromPicture = false;
  stationContext.setTransform(1, 0, 0, 1, 0, 0);
  var scaled = chooseDotPicture() > 1, pixelDot = scaled ? DOT_CSS : dot;
  var frame = { key: [originX, originY, worldWidth, dsx, ds, ratio, width, height, deviceWidth, deviceHeight, dotScale,
                      pixelDot, margin].join(),
                dot: pixelDot, margin: margin, originX: originX, originY: originY, worldWidth: worldWidth,
                dsx: dsx, ds: ds };
  lastFrame = frame;
  var faintHolds = faintPictureHolds(frame.key);
  if (!faintHolds) makeFaintPictureSoon();
  if (worldWidth * (360 * ds + 2 * dot) <= WORLD_PIXELS) {
    if (pictureIsCurrent(ds, worldWidth) && manyInSight(margin, originX, originY, worldWidth)) {
      stationsAsDots = true;
      frameOrigin.fromPicture = true;
      window.pageTimings.lastFrameCopiedFaint = false;
      stationContext.clearRect(0, 0, deviceWidth, deviceHeight);
      for (var copy = -1; copy <= 1; copy++) {
        var x = copy * worldWidth - originX;
        if (x < deviceWidth && x + worldWidth > 0) stationContext.drawImage(worldCanvas, x, -originY - worldFor.pad);
      }
      stationContext.setTransform(ratio, 0, 0, ratio, 0, 0);
      drawStandouts(s);
      drawHighlight(s);
      return SYMBOLS_BELOW;  // at least that many in sight
    }
    if (!pictureIsCurrent(ds, worldWidth)) makePictureSoon();
  }
  gathered[0] = gathered[1] = gathered[2] = 0;
  var faint = 0, fromFaintPicture = false;
  if (state.query !== "" && faintHolds && faintPicture.inSight >= SYMBOLS_BELOW) {
    // Every station not HIDDEN, faint, then the matches over them: a
    // match's dot covers its own faint dot to the pixel and takes its
    // place as it would over an empty one, so the frame is the same as
    // one of OTHER's dots then SHOWN's.
    (scaled ? dotPixels : pixels).set(faintPicture.pixels);
    fromFaintPicture = true;
  } else {
    (scaled ? dotPixels : pixels).fill(0);
    if (state.query !== "") faint = drawDots(OTHER, pixelDot, margin, originX, originY, worldWidth);
  }
  var n = drawDots(SHOWN, pixelDot, margin, originX, originY, worldWidth);
  var counts = gathered;
  stationsAsDots = fromFaintPicture || n + faint >= SYMBOLS_BELOW;
  window.pageTimings.lastFrameCopiedFaint = fromFaintPicture;
  if (stationsAsDots) {
    if (scaled) {
      dotContext.putImageData(dotImage, 0, 0);
      stationContext.clearRect(0, 0, deviceWidth, deviceHeight);
      stationContext.imageSmoothingEnabled = false;
      stationContext.drawImage(dotCanvas, 0, 0, deviceWidth, deviceHeight);
      stationContext.imageSmoothingEnabled = true;
    } else {
      paintOverDots({ out: pixels, w: deviceWidth, h: deviceHeight, originX: originX, originY: originY,
                      worldWidth: worldWidth, wraps: false });
      stationContext.putImageData(image, 0, 0);
    }
    stationContext.setTransform(ratio, 0, 0, ratio, 0, 0);
    drawStandouts(s);
  } else {
    stationContext.clearRect(0, 0, deviceWidth, deviceHeight);
    stationContext.setTransform(ratio, 0, 0, ratio, 0, 0);
    drawFaintSymbols(layerLists[0], counts[0], s);
    var group = new Uint32Array(counts[1] + counts[2]);
    group.set(layerLists[1].subarray(0, counts[1]));
    group.set(layerLists[2].subarray(0, counts[2]), counts[1]);
    var later = [];
    drawSymbolGroup(group, group.length, s, VOR_COLOUR, NDB_COLOUR, later);
    drawLaterSymbols(later, s);
    setLegend(true);
    placeLabels();
  }
  stationContext.setTransform(ratio, 0, 0, ratio, 0, 0);
  drawHighlight(s);
  return n;
}

// The symbols: a VOR a hexagon with a dot at its centre and a tick along
// its course, an NDB a disc, and a VOR and an NDB on one site (within
// SITE_NM of each other) the VOR's hexagon in a ring of the NDB's colour,
// as one symbol with one label. A symbol that stands out is drawn after
// the others with a white halo.
var SITE_NM = 0.1;
var VOR_HALF = 6.5, NDB_HALF = 5.5, SITE_HALF = 9.5, FAINT_HALF = 3;
// A VOR's course tick runs from its centre past its hexagon, out of the
// symbol's box: labels keep clear of it as of a symbol (see noteTick).
var TICK_LENGTH = 14;
function paintVor(c, x, y, colour, course) {
  c.beginPath();
  for (var corner = 0; corner < 6; corner++) {
    var angle = corner * Math.PI / 3;
    var cx = x + 5.5 * Math.cos(angle), cy = y + 5.5 * Math.sin(angle);
    if (corner === 0) c.moveTo(cx, cy); else c.lineTo(cx, cy);
  }
  c.closePath();
  c.fillStyle = "#ffffff";
  c.fill();
  c.strokeStyle = colour;
  c.lineWidth = 1.5;
  c.stroke();
  if (course !== null) {
    c.beginPath();
    c.moveTo(x, y);
    c.lineTo(x + TICK_LENGTH * Math.sin(course * Math.PI / 180), y - TICK_LENGTH * Math.cos(course * Math.PI / 180));
    c.stroke();
  }
  c.fillStyle = colour;
  c.fillRect(x - 1.5, y - 1.5, 3, 3);
}
function paintNdb(c, x, y, colour) {
  c.beginPath();
  c.arc(x, y, 4.5, 0, 2 * Math.PI);
  c.fillStyle = colour;
  c.fill();
  c.strokeStyle = "#ffffff";
  c.lineWidth = 1;
  c.stroke();
}
function paintSiteRing(c, x, y, colour) {
  c.beginPath();
  c.arc(x, y, 8.5, 0, 2 * Math.PI);
  c.strokeStyle = colour;
  c.lineWidth = 2;
  c.stroke();
}
function paintHalo(c, x, y, half) {
  c.beginPath();
  c.arc(x, y, half + 1.5, 0, 2 * Math.PI);
  c.fillStyle = "rgba(255, 255, 255, 0.9)";
  c.fill();
}

function drawFaintSymbols(list, n, s) {
  var c = stationContext;
  c.globalAlpha = 0.35;
  c.fillStyle = FAINT_COLOUR;
  for (var j = 0; j < n; j++) {
    var st = list[j], record = stationRecord[st];
    var x = toScreenX(stationLon[st], s), y = stationScreenY(st, s);
    c.beginPath();
    c.arc(x, y, 3, 0, 2 * Math.PI);
    c.fill();
    noteSymbol(st, KINDS[kindCode[record]], data.ident[record] || "", x, y, FAINT_HALF);
  }
  c.globalAlpha = 1;
}

// The VORs of a group that share a site with an NDB of it: per NDB in the
// list, the VOR it is drawn with, or -1. A VOR takes one NDB, the first.
function sitePartners(list, n) {
  var cells = new Map(), partnerOf = new Int32Array(n).fill(-1), taken = new Set();
  var LAT_CELL = 0.005, LON_CELL = 0.02;  // a cell is wider than SITE_NM up to 85 degrees
  for (var j = 0; j < n; j++) {
    var st = list[j];
    if (kindCode[stationRecord[st]] !== KIND.VOR) continue;
    var key = Math.floor(stationLon[st] / LON_CELL) + "," + Math.floor(stationLat[st] / LAT_CELL);
    if (!cells.has(key)) cells.set(key, []);
    cells.get(key).push(st);
  }
  if (cells.size === 0) return partnerOf;
  for (j = 0; j < n; j++) {
    var ndb = list[j];
    if (kindCode[stationRecord[ndb]] !== KIND.NDB) continue;
    var cx = Math.floor(stationLon[ndb] / LON_CELL), cy = Math.floor(stationLat[ndb] / LAT_CELL);
    var cosLat = Math.cos(stationLat[ndb] * Math.PI / 180);
    for (var dx = -1; dx <= 1 && partnerOf[j] < 0; dx++) {
      for (var dy = -1; dy <= 1 && partnerOf[j] < 0; dy++) {
        var vors = cells.get((cx + dx) + "," + (cy + dy));
        if (vors === undefined) continue;
        for (var k = 0; k < vors.length; k++) {
          var vor = vors[k];
          if (taken.has(vor)) continue;
          var east = wrapLongitude(stationLon[vor] - stationLon[ndb]) * cosLat * 60, north = (stationLat[vor] - stationLat[ndb]) * 60;
          if (east * east + north * north <= SITE_NM * SITE_NM) {
            partnerOf[j] = vor;
            taken.add(vor);
            break;
          }
        }
      }
    }
  }
  return partnerOf;
}

// Whether a station stands out: a match of a search, or what the page
// marks (worldcheck's errors, worlddiff's changes).
function standsOut(record) { return false; }
function standsOutNow(record) { return shownMask[record] === SHOWN && (state.query !== "" || standsOut(record)); }

// Draws a group of stations (VORs and NDBs in the colours given), NDBs
// first, an NDB on a VOR's site with its VOR; those that stand out go to
// `later`, to be drawn above every group.
function drawSymbolGroup(list, n, s, vorColour, ndbColour, later) {
  var partnerOf = sitePartners(list, n), partnerOfVor = new Map();
  for (var j = 0; j < n; j++) if (partnerOf[j] >= 0) partnerOfVor.set(partnerOf[j], list[j]);
  [KIND.NDB, KIND.VOR].forEach(function (kind) {
    for (var j = 0; j < n; j++) {
      var st = list[j], record = stationRecord[st];
      if (kindCode[record] !== kind || partnerOf[j] >= 0) continue;
      var partner = partnerOfVor.has(st) ? partnerOfVor.get(st) : -1;
      var item = [st, partner, vorColour, ndbColour];
      if (standsOutNow(record) || (partner >= 0 && standsOutNow(stationRecord[partner]))) later.push(item);
      else drawSymbol(item, s, false);
    }
  });
}
function drawLaterSymbols(later, s) {
  for (var j = 0; j < later.length; j++) drawSymbol(later[j], s, true);
}
// item: [station, the NDB on its site or -1, VOR colour, NDB colour].
function drawSymbol(item, s, halo) {
  var c = stationContext, st = item[0], partner = item[1], record = stationRecord[st];
  var x = toScreenX(stationLon[st], s), y = stationScreenY(st, s);
  var vor = kindCode[record] === KIND.VOR;
  var half = partner >= 0 ? SITE_HALF : vor ? VOR_HALF : NDB_HALF;
  half = Math.max(half, symbolReach(record, half));
  if (halo) paintHalo(c, x, y, partner >= 0 ? SITE_HALF : vor ? VOR_HALF : NDB_HALF);
  if (partner >= 0) paintSiteRing(c, x, y, item[3]);
  if (vor) paintVor(c, x, y, item[2], data.course_deg[record]); else paintNdb(c, x, y, item[3]);
  var ident = data.ident[record] || "", kind = KINDS[kindCode[record]], text = mapLabelText(record);
  if (partner >= 0) {
    var other = stationRecord[partner];
    kind = "vor+ndb";
    if (data.ident[other] && data.ident[other] !== ident) ident += "/" + data.ident[other];
    text = siteLabel(record, other);
  }
  var symbol = noteSymbol(st, kind, ident, x, y, half);
  if (vor && data.course_deg[record] !== null) noteTick(symbol, data.course_deg[record]);
  wantLabel(symbol, record, text, labelColour(record, item[2], item[3]));
}
// How far a page draws about a symbol of `half` (worldcheck's rings):
// its labels keep clear of that too.
function symbolReach(record, half) { return half; }
function labelColour(record, vorColour, ndbColour) { return kindCode[record] === KIND.VOR ? vorColour : ndbColour; }

// Where the stations are dots: those that stand out, as squares of
// STANDOUT_SIZE pixels in a halo, at most STANDOUT_MOST of them (the best
// matches first), each labelled where there is room.
var STANDOUT_SIZE = 8, STANDOUT_MOST = 500;
var standoutList = new Uint32Array(0), standoutFor = null;
var standoutBuckets = [];
for (var b = 0; b <= RANK_COUNT; b++) standoutBuckets.push(new Uint32Array(STANDOUT_MOST));
function currentStandouts() {
  if (standoutFor === lastFilter && lastFilter !== null) return standoutList;
  // By rank of match (the page's own marks last when there is no search),
  // each bucket kept to STANDOUT_MOST, the walk stopped once the best is full.
  // A search's standouts are its matches, so only the records it shows are
  // walked; without one, every station, for what the page marks. A search's
  // walk also stops once the list is settled: the best ranks walked to
  // their last match (matchedOfRank) and, with the next, STANDOUT_MOST
  // found. A one-letter search matches most records, but its first few
  // thousand hold 500 idents that start with the letter.
  var filled = new Uint32Array(RANK_COUNT + 1), searching = state.query !== "";
  var seen = new Uint32Array(RANK_COUNT);  // matches walked, per rank
  var walked = searching ? matchedCount : stationCount;
  for (var j = 0; j < walked && filled[0] < STANDOUT_MOST; j++) {
    if (searching && (j & 1023) === 0 && standoutsSettled(filled, seen)) break;
    var k = searching ? stationIndexOf[matched[j]] : j;
    if (searching) seen[rankOf[matched[j]]]++;
    if (k < 0) continue;
    var record = stationRecord[k];
    if (!standsOutNow(record)) continue;
    var bucket = searching ? Math.min(RANK_COUNT, rankOf[record]) : RANK_COUNT;
    if (filled[bucket] < STANDOUT_MOST) standoutBuckets[bucket][filled[bucket]++] = k;
  }
  var list = new Uint32Array(STANDOUT_MOST), n = 0;
  for (var b2 = 0; b2 <= RANK_COUNT && n < STANDOUT_MOST; b2++) {
    var take = Math.min(filled[b2], STANDOUT_MOST - n);
    list.set(standoutBuckets[b2].subarray(0, take), n);
    n += take;
  }
  standoutList = list.subarray(0, n);
  standoutFor = lastFilter;
  return standoutList;
}
function standoutsSettled(filled, seen) {
  for (var b = 0, found = 0; b < RANK_COUNT; b++) {
    found += filled[b];
    if (found >= STANDOUT_MOST) return true;
    if (seen[b] < matchedOfRank[b]) return false;
  }
  return false;
}
function standoutColour(record) { return kindCode[record] === KIND.VOR ? VOR_COLOUR : NDB_COLOUR; }
function drawStandouts(s) {
  var list = currentStandouts(), c = stationContext, half = STANDOUT_SIZE / 2;
  var inSight = [];
  for (var j = 0; j < list.length; j++) {
    var st = list[j];
    // On whole device pixels, so that the squares are sharp.
    var x = Math.round(toScreenX(stationLon[st], s) * ratio) / ratio, y = Math.round(stationScreenY(st, s) * ratio) / ratio;
    if (x >= -half && x <= width + half && y >= -half && y <= height + half) inSight.push([st, x, y]);
  }
  // Drawn in reverse, so that the best match lies on top.
  c.fillStyle = "#ffffff";
  for (j = inSight.length - 1; j >= 0; j--) c.fillRect(inSight[j][1] - half - 2, inSight[j][2] - half - 2, STANDOUT_SIZE + 4, STANDOUT_SIZE + 4);
  for (j = inSight.length - 1; j >= 0; j--) {
    var record = stationRecord[inSight[j][0]];
    c.fillStyle = standoutColour(record);
    c.fillRect(inSight[j][1] - half, inSight[j][2] - half, STANDOUT_SIZE, STANDOUT_SIZE);
  }
  for (j = 0; j < inSight.length; j++) {
    var st2 = inSight[j][0], record2 = stationRecord[st2];
    var symbol = noteSymbol(st2, KINDS[kindCode[record2]], data.ident[record2] || "", inSight[j][1], inSight[j][2],
                            Math.max(half + 2, symbolReach(record2, half + 2)));
    wantLabel(symbol, record2, mapLabelText(record2), standoutColour(record2));
  }
  setLegend(false);
  placeLabels();
}

// The legend's symbols, drawn by the same code as the map's, as the map
// shows them now: symbols, or the dots of dense areas.
var legendAsSymbols = null;
function legendKindColour(kind) { return kind === KIND.VOR ? VOR_COLOUR : NDB_COLOUR; }
var legendShowsBlend = true;
function legendSwatch(mark) {
  var swatch = mark.querySelector("canvas");
  if (swatch === null) {
    swatch = document.createElement("canvas");
    swatch.className = "swatch";
    mark.insertBefore(swatch, mark.firstChild);
  }
  var size = 16;
  swatch.width = size * ratio;
  swatch.height = size * ratio;
  swatch.style.width = size + "px";
  swatch.style.height = size + "px";
  var c = swatch.getContext("2d");
  c.setTransform(ratio, 0, 0, ratio, 0, 0);
  c.clearRect(0, 0, size, size);
  return c;
}
function setLegend(symbols) {
  if (legendAsSymbols === symbols) return;
  legendAsSymbols = symbols;
  furnitureMoved();
  var vorColour = legendKindColour(KIND.VOR), ndbColour = legendKindColour(KIND.NDB);
  document.querySelectorAll("#legend [data-kind]").forEach(function (mark) {
    var kind = mark.dataset.kind, c = legendSwatch(mark);
    if (kind === "site") mark.hidden = !kindsPresent[KIND.VOR] || !kindsPresent[KIND.NDB] || (!symbols && !legendShowsBlend);
    if (symbols) {
      if (kind === "vor") paintVor(c, 8, 8, vorColour, null);
      else if (kind === "ndb") paintNdb(c, 8, 8, ndbColour);
      else { c.save(); c.translate(8, 8); c.scale(0.8, 0.8); paintSiteRing(c, 0, 0, ndbColour); paintVor(c, 0, 0, vorColour, null); c.restore(); }
    } else {
      // A dot of three pixels, the NDB's as translucent as on the map.
      c.fillStyle = kind === "vor" ? vorColour : kind === "ndb" ? ndbColour : BOTH_COLOUR;
      c.globalAlpha = kind === "ndb" ? 170 / 255 : 1;
      c.fillRect(7, 7, 3, 3);
      c.globalAlpha = 1;
    }
    var words = mark.querySelector(".words");
    if (kind === "site") words.textContent = symbols ? " VOR and NDB on one site" : " VOR over NDB";
  });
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
    c.arc(toScreenX(stationLon[st], s), stationScreenY(st, s), 9, 0, 2 * Math.PI);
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
  followMapBox();
  var s = scale();
  startDrawnRecord();
  drawBase(s);
  drawStations(s);
  stationContext.setTransform(ratio, 0, 0, ratio, 0, 0);
  paintDegreeLabels(stationContext);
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
