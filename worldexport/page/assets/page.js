// The page of worldexport's html format: the records of the run, embedded
// as JSON columns in #data, on a map, in a search and in a table.
//
// The map is drawn on canvases of its own rather than by a map library: half
// a million stations are one pass over typed arrays that writes pixels into
// an ImageData, which no library of markers does in a frame. Stations are
// picked through a grid built once over all stations, so a hover looks at a
// few cells, not at every station. The table keeps only the rows in sight in
// the document. Texts reach the document through textContent alone.
(function () {
  "use strict";

  var data = JSON.parse(document.getElementById("data").textContent);
  var count = data.kind.length;

  // ---- The records ------------------------------------------------------

  var KIND_NAMES = { v: "vor", n: "ndb", p: "placement", a: "atis" };
  var KIND_CODES = { vor: 0, ndb: 1, placement: 2, atis: 3 };
  var kindCode = new Uint8Array(count);
  for (var i = 0; i < count; i++) kindCode[i] = KIND_CODES[KIND_NAMES[data.kind.charAt(i)]];
  var KINDS = ["vor", "ndb", "placement", "atis"];

  var fileOf = new Uint32Array(count);
  (function () {
    var at = 0;
    for (var f = 0; f < data.file_records.length; f++) {
      for (var k = 0; k < data.file_records[f]; k++) fileOf[at++] = f;
    }
  })();

  // Numbers as the exports write them (the CSV's digits): whole numbers
  // below 2^53 as integers, others in the shortest form that reads back as
  // the same double, fixed or with an exponent of at least two digits
  // ("1e-05"), whichever is shorter, fixed on a tie. JavaScript finds the
  // same shortest digits; only the choice of form differs from its own.
  function exportNumber(v) {
    if (v === null || v === undefined) return "";
    if (Number.isInteger(v) && Math.abs(v) < 9007199254740992 && !Object.is(v, -0)) return String(v);
    var negative = v < 0 || Object.is(v, -0);
    var e = Math.abs(v).toExponential();  // shortest digits: d.ddde+x
    var mark = e.indexOf("e");
    var digits = e.slice(0, mark).replace(".", "");
    var exponent = parseInt(e.slice(mark + 1), 10);
    var fixed;
    if (exponent < 0) {
      fixed = "0." + "0".repeat(-exponent - 1) + digits;
    } else if (exponent + 1 >= digits.length) {
      fixed = digits + "0".repeat(exponent + 1 - digits.length);
    } else {
      fixed = digits.slice(0, exponent + 1) + "." + digits.slice(exponent + 1);
    }
    var magnitude = Math.abs(exponent);
    var scientific = digits.charAt(0) + (digits.length > 1 ? "." + digits.slice(1) : "") + "e" +
        (exponent < 0 ? "-" : "+") + (magnitude < 10 ? "0" : "") + magnitude;
    var text = scientific.length < fixed.length ? scientific : fixed;
    return negative ? "-" + text : text;
  }

  // A frequency as the map's labels write it: VOR and ATIS in MHz with two
  // decimals, NDB in kHz with its tenth only when it has one. (VOR channels
  // lie 50 kHz apart, ATIS on 10 kHz, NDB on tenths of a kHz: no value lies
  // half way between two of these decimals, so toFixed rounds as the
  // exporter's own labels do.)
  function frequencyLabel(record) {
    var khz = data.frequency_khz[record];
    if (khz === null) return null;
    if (kindCode[record] === 1) {
      var text = khz.toFixed(1);
      return text.endsWith(".0") ? text.slice(0, -2) : text;
    }
    return (khz / 1000).toFixed(2);
  }

  var COLUMNS = [
    { key: "file", text: function (r) { return data.files[fileOf[r]]; } },
    { key: "kind", text: function (r) { return KINDS[kindCode[r]]; } },
    { key: "offset", number: true },
    { key: "ident" },
    { key: "name" },
    { key: "latitude_deg", number: true },
    { key: "longitude_deg", number: true },
    { key: "elevation_m", number: true },
    { key: "elevation_ft", number: true },
    { key: "frequency_khz", number: true },
    { key: "course_deg", number: true },
    { key: "text" },
    { key: "digest" }
  ];
  COLUMNS.forEach(function (column) {
    if (column.text) return;
    var values = data[column.key];
    column.text = column.number
        ? function (r) { return exportNumber(values[r]); }
        : function (r) { return values[r] === null ? "" : values[r]; };
  });
  function cellText(record, column) { return COLUMNS[column].text(record); }

  // ---- Search and filter ------------------------------------------------

  // One lowercase haystack per record; U+FFFF, which no decoded text holds,
  // keeps a match from running across two fields.
  var haystack = new Array(count);
  var frequencyText = new Array(count);
  for (i = 0; i < count; i++) {
    var parts = [];
    if (data.ident[i] !== null) parts.push(data.ident[i]);
    if (data.name[i] !== null) parts.push(data.name[i]);
    if (data.text[i] !== null) parts.push(data.text[i]);
    haystack[i] = parts.join("\uffff").toLowerCase();
    frequencyText[i] = frequencyLabel(i);
  }

  var state = { query: "", kinds: { vor: true, ndb: true, placement: true, atis: true }, sort: null, descending: false };
  var shownMask = new Uint8Array(count);
  var matched = new Uint32Array(count);  // the records shown, in file order
  var matchedCount = 0;
  var lastFilter = null;

  // lowered is the query in lower case, or null when it cannot be in a text.
  function matches(record, query, lowered) {
    if (query === "") return true;
    var f = frequencyText[record];
    if (f !== null && f.startsWith(query)) return true;
    return lowered !== null && haystack[record].indexOf(lowered) >= 0;
  }

  function applyFilter() {
    var query = state.query;
    var kinds = KINDS.map(function (k) { return state.kinds[k]; });
    var kindKey = kinds.join();
    // A query that extends the last one can only narrow its matches.
    var narrowing = lastFilter !== null && lastFilter.kindKey === kindKey && query.startsWith(lastFilter.query);
    var lowered = query.indexOf("\uffff") < 0 ? query.toLowerCase() : null;
    var n = 0;
    if (narrowing) {
      for (var j = 0; j < matchedCount; j++) {
        var r = matched[j];
        if (matches(r, query, lowered)) matched[n++] = r; else shownMask[r] = 0;
      }
    } else {
      for (var r2 = 0; r2 < count; r2++) {
        var on = kinds[kindCode[r2]] && matches(r2, query, lowered);
        shownMask[r2] = on ? 1 : 0;
        if (on) matched[n++] = r2;
      }
    }
    matchedCount = n;
    lastFilter = { query: query, kindKey: kindKey };
  }

  // ---- Sorting ----------------------------------------------------------

  // Each column's order is worked out once per direction and kept: absent
  // values last in both directions, equal values in file order.
  var orders = {};
  function sortedOrder(column, descending) {
    var name = column + (descending ? "-" : "+");
    if (orders[name]) return orders[name];
    var field = COLUMNS[column];
    var keys = new Array(count);
    var present = [];
    var absent = [];
    for (var r = 0; r < count; r++) {
      var key = field.number ? data[field.key][r] : cellText(r, column);
      if (key === null || (!field.number && field.key !== "file" && field.key !== "kind" && data[field.key][r] === null)) {
        absent.push(r);
      } else {
        keys[r] = key;
        present.push(r);
      }
    }
    var sign = descending ? -1 : 1;
    present.sort(function (a, b) {
      var ka = keys[a], kb = keys[b];
      if (ka < kb) return -sign;
      if (ka > kb) return sign;
      return a - b;
    });
    var order = new Uint32Array(count);
    order.set(present, 0);
    order.set(absent, present.length);
    orders[name] = order;
    return order;
  }

  var rowsShown = new Uint32Array(count);  // the table's rows, in the table's order
  var rowsCount = 0;
  function arrangeRows() {
    if (state.sort === null) {
      rowsShown.set(matched.subarray(0, matchedCount));
      rowsCount = matchedCount;
      return;
    }
    var order = sortedOrder(state.sort, state.descending);
    var n = 0;
    for (var j = 0; j < count; j++) {
      var r = order[j];
      if (shownMask[r]) rowsShown[n++] = r;
    }
    rowsCount = n;
  }

  // ---- The stations on the map ------------------------------------------

  var stations = [];  // records with a position
  for (i = 0; i < count; i++) {
    if (kindCode[i] <= 1 && data.latitude_deg[i] !== null && data.longitude_deg[i] !== null) stations.push(i);
  }
  var stationCount = stations.length;
  var stationRecord = Uint32Array.from(stations);
  var stationLon = new Float64Array(stationCount);
  var stationLat = new Float64Array(stationCount);
  var west = 180, east = -180, south = 90, north = -90;
  for (i = 0; i < stationCount; i++) {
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

  var littleEndian = new Uint8Array(new Uint32Array([1]).buffer)[0] === 1;
  function pixel(r, g, b) {
    return littleEndian ? ((255 << 24) | (b << 16) | (g << 8) | r) >>> 0 : ((r << 24) | (g << 16) | (b << 8) | 255) >>> 0;
  }
  var VOR_COLOUR = "#1c4f9c", NDB_COLOUR = "#a0306f";
  var VOR_PIXEL = pixel(0x1c, 0x4f, 0x9c), NDB_PIXEL = pixel(0xa0, 0x30, 0x6f);
  // Below this many stations in sight, they are drawn as symbols with labels.
  var SYMBOLS_BELOW = 3000, LABELS_BELOW = 400;

  function drawLand(s) {
    landContext.fillStyle = "#dfe9f1";
    landContext.fillRect(0, 0, width, height);
    landContext.beginPath();
    data.land.forEach(function (ring) {
      for (var p = 0; p + 1 < ring.length; p += 2) {
        var x = toScreenX(ring[p], s), y = toScreenY(ring[p + 1], s);
        if (p === 0) landContext.moveTo(x, y); else landContext.lineTo(x, y);
      }
      landContext.closePath();
    });
    landContext.fillStyle = "#f3efe3";
    landContext.fill();
    landContext.strokeStyle = "#c9bfa6";
    landContext.lineWidth = 1;
    landContext.stroke();
  }

  var visible = new Uint32Array(stationCount);
  function drawStations(s) {
    // The stations shown and in sight, gathered in one pass.
    var n = 0;
    var halfW = width / 2, halfH = height / 2, sx = s * xScale;
    var lon0 = view.longitude, lat0 = view.latitude;
    for (var k = 0; k < stationCount; k++) {
      if (!shownMask[stationRecord[k]]) continue;
      var x = (stationLon[k] - lon0) * sx + halfW;
      var y = (lat0 - stationLat[k]) * s + halfH;
      if (x >= -8 && x < width + 8 && y >= -8 && y < height + 8) visible[n++] = k;
    }
    if (n >= SYMBOLS_BELOW) {
      pixels.fill(0);
      for (var j = 0; j < n; j++) {
        var st = visible[j];
        var px = Math.round((stationLon[st] - lon0) * sx + halfW);
        var py = Math.round((lat0 - stationLat[st]) * s + halfH);
        var colour = kindCode[stationRecord[st]] === 0 ? VOR_PIXEL : NDB_PIXEL;
        for (var dy = -1; dy <= 1; dy++) {
          var yy = py + dy;
          if (yy < 0 || yy >= height) continue;
          var row = yy * width;
          for (var dx = -1; dx <= 1; dx++) {
            var xx = px + dx;
            if (xx >= 0 && xx < width) pixels[row + xx] = colour;
          }
        }
      }
      stationContext.putImageData(image, 0, 0);
    } else {
      stationContext.clearRect(0, 0, width, height);
      drawSymbols(visible, n, s, n < LABELS_BELOW);
    }
    drawHighlight(s);
    return n;
  }

  function drawSymbols(list, n, s, labelled) {
    var c = stationContext;
    c.lineWidth = 1.5;
    c.font = "10px 'DejaVu Sans', Verdana, Arial, sans-serif";
    c.textBaseline = "middle";
    var placed = [];
    for (var j = 0; j < n; j++) {
      var st = list[j];
      var record = stationRecord[st];
      var x = toScreenX(stationLon[st], s), y = toScreenY(stationLat[st], s);
      var vor = kindCode[record] === 0;
      c.beginPath();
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
      if (labelled) {
        var label = (data.ident[record] || "") + (frequencyText[record] !== null ? " " + frequencyText[record] : "");
        var spot = placeLabel(placed, x, y, c.measureText(label).width);
        if (spot !== null) {
          c.fillStyle = vor ? VOR_COLOUR : NDB_COLOUR;
          c.fillText(label, spot[0], spot[1]);
        }
      }
    }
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
  function drawHighlight(s) {
    var marks = [];
    if (selected !== null && shownMask[selected] && stationIndexOf[selected] >= 0) marks.push(stationIndexOf[selected]);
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
  for (i = 0; i < stationCount; i++) stationIndexOf[stationRecord[i]] = i;

  var drawPending = false;
  function draw() {
    var started = performance.now();
    var s = scale();
    drawLand(s);
    drawStations(s);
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

  // The nearest shown station within a few pixels of (x, y), or null.
  function pick(x, y) {
    var s = scale(), radius = 8;
    var lon = toLongitude(x), lat = toLatitude(y);
    var dLon = radius / (s * xScale), dLat = radius / s;
    var c0 = cellColumn(lon - dLon), c1 = cellColumn(lon + dLon);
    var r0 = cellRow(lat - dLat), r1 = cellRow(lat + dLat);
    var best = null, bestDistance = radius * radius;
    for (var row = r0; row <= r1; row++) {
      for (var column = c0; column <= c1; column++) {
        var cell = row * gridSize + column;
        for (var k = cellStart[cell]; k < cellStart[cell + 1]; k++) {
          var st = cellItems[k];
          if (!shownMask[stationRecord[st]]) continue;
          var ddx = toScreenX(stationLon[st], s) - x, ddy = toScreenY(stationLat[st], s) - y;
          var distance = ddx * ddx + ddy * ddy;
          if (distance <= bestDistance) { bestDistance = distance; best = st; }
        }
      }
    }
    return best;
  }

  // ---- Details ----------------------------------------------------------

  var details = document.getElementById("details");
  var detailsRecord = null;
  function showDetails(record) {
    if (record === detailsRecord) return;
    detailsRecord = record;
    while (details.firstChild) details.removeChild(details.firstChild);
    if (record === null) {
      var hint = document.createElement("p");
      hint.className = "hint";
      hint.textContent = "Hover over or click a station, or click a row, to see its record.";
      details.appendChild(hint);
      return;
    }
    var list = document.createElement("dl");
    list.dataset.record = String(record);
    COLUMNS.forEach(function (column, index) {
      var term = document.createElement("dt");
      term.textContent = column.key;
      var value = document.createElement("dd");
      value.dataset.field = column.key;
      value.textContent = cellText(record, index);
      list.appendChild(term);
      list.appendChild(value);
    });
    details.appendChild(list);
  }

  // ---- Map interaction --------------------------------------------------

  var drag = null;
  mapElement.addEventListener("pointerdown", function (event) {
    if (event.button !== 0 || event.target.closest("#zoom")) return;
    drag = { x: event.clientX, y: event.clientY, longitude: view.longitude, latitude: view.latitude, moved: false };
    mapElement.setPointerCapture(event.pointerId);
    mapElement.classList.add("dragging");
  });
  mapElement.addEventListener("pointermove", function (event) {
    var box = mapElement.getBoundingClientRect();
    if (drag !== null) {
      var dx = event.clientX - drag.x, dy = event.clientY - drag.y;
      if (Math.abs(dx) + Math.abs(dy) > 2) drag.moved = true;
      view.longitude = drag.longitude - dx / (scale() * xScale);
      view.latitude = drag.latitude + dy / scale();
      requestDraw();
      return;
    }
    var found = pick(event.clientX - box.left, event.clientY - box.top);
    if (found !== hovered) {
      hovered = found;
      showDetails(found !== null ? stationRecord[found] : selected);
      requestDraw();
    }
  });
  function endDrag(event) {
    if (drag === null) return;
    var wasClick = !drag.moved;
    drag = null;
    mapElement.classList.remove("dragging");
    if (wasClick && event.type === "pointerup") {
      var box = mapElement.getBoundingClientRect();
      var found = pick(event.clientX - box.left, event.clientY - box.top);
      select(found !== null ? stationRecord[found] : null, false);
    }
  }
  mapElement.addEventListener("pointerup", endDrag);
  mapElement.addEventListener("pointercancel", endDrag);
  mapElement.addEventListener("pointerleave", function () {
    if (hovered !== null) { hovered = null; showDetails(selected); requestDraw(); }
  });

  function zoomAt(x, y, steps) {
    var lon = toLongitude(x), lat = toLatitude(y);
    view.zoom = Math.max(MIN_ZOOM, Math.min(MAX_ZOOM, view.zoom + steps));
    // Keep the point under the cursor where it is.
    view.longitude = lon - (x - width / 2) / (scale() * xScale);
    view.latitude = lat + (y - height / 2) / scale();
    requestDraw();
  }
  mapElement.addEventListener("wheel", function (event) {
    event.preventDefault();
    var box = mapElement.getBoundingClientRect();
    var notches = event.deltaMode === 0 ? event.deltaY / 100 : event.deltaY / 3;
    zoomAt(event.clientX - box.left, event.clientY - box.top, -Math.max(-2, Math.min(2, notches)) * 0.5);
  }, { passive: false });
  document.getElementById("zoom-in").addEventListener("click", function () { zoomAt(width / 2, height / 2, 1); });
  document.getElementById("zoom-out").addEventListener("click", function () { zoomAt(width / 2, height / 2, -1); });
  mapElement.addEventListener("keydown", function (event) {
    var step = 80 / scale();
    if (event.key === "+" || event.key === "=") zoomAt(width / 2, height / 2, 1);
    else if (event.key === "-") zoomAt(width / 2, height / 2, -1);
    else if (event.key === "ArrowLeft") view.longitude -= step / xScale;
    else if (event.key === "ArrowRight") view.longitude += step / xScale;
    else if (event.key === "ArrowUp") view.latitude += step;
    else if (event.key === "ArrowDown") view.latitude -= step;
    else return;
    event.preventDefault();
    requestDraw();
  });

  // A record chosen on the map or in the table; a row centres the map on
  // its station, zoomed in far enough to tell it from its neighbours.
  function select(record, centre) {
    selected = record;
    showDetails(record);
    if (centre && record !== null && stationIndexOf[record] >= 0) {
      var st = stationIndexOf[record];
      view.longitude = stationLon[st];
      view.latitude = stationLat[st];
      view.zoom = Math.max(view.zoom, 6);
    }
    renderRows(true);
    requestDraw();
  }

  // ---- The table --------------------------------------------------------

  var tablePane = document.getElementById("table-pane");
  var table = document.getElementById("records");
  var headRow = table.tHead.rows[0];
  var body = table.tBodies[0];
  var colgroup = table.querySelector("colgroup");
  var WIDTHS = [110, 80, 80, 70, 160, 170, 170, 110, 110, 125, 150, 360, 170];
  var MAX_ROWS = 120;  // rows in the document at most, well under 200
  COLUMNS.forEach(function (column, index) {
    var col = document.createElement("col");
    col.style.width = WIDTHS[index] + "px";
    colgroup.appendChild(col);
    var th = document.createElement("th");
    th.dataset.column = column.key;
    th.title = "Sort by " + column.key;
    th.addEventListener("click", function () {
      if (state.sort === index) state.descending = !state.descending;
      else { state.sort = index; state.descending = false; }
      update(false);
    });
    headRow.appendChild(th);
  });
  function labelHeads() {
    COLUMNS.forEach(function (column, index) {
      var th = headRow.cells[index];
      th.textContent = column.key + (state.sort === index ? (state.descending ? " \u25bc" : " \u25b2") : "");
      th.setAttribute("aria-sort", state.sort === index ? (state.descending ? "descending" : "ascending") : "none");
    });
  }

  var rowHeight = 23;
  function measureRowHeight() {
    var probe = document.createElement("tr");
    var cell = document.createElement("td");
    cell.textContent = "0";
    probe.appendChild(cell);
    body.appendChild(probe);
    rowHeight = probe.getBoundingClientRect().height || rowHeight;
    body.removeChild(probe);
  }

  var topPad = document.createElement("tr");
  topPad.className = "pad";
  topPad.appendChild(document.createElement("td"));
  topPad.firstChild.colSpan = COLUMNS.length;
  var bottomPad = topPad.cloneNode(true);
  var renderedFirst = -1, renderedLast = -1, renderedVersion = -1, rowsVersion = 0;

  function renderRows(force) {
    var headHeight = table.tHead.getBoundingClientRect().height;
    var top = Math.max(0, tablePane.scrollTop - headHeight);
    var inSight = Math.ceil(tablePane.clientHeight / rowHeight) + 1;
    var first = Math.max(0, Math.floor(top / rowHeight) - 10);
    var last = Math.min(rowsCount, first + Math.min(MAX_ROWS, inSight + 20));
    if (!force && first === renderedFirst && last === renderedLast && renderedVersion === rowsVersion) return;
    renderedFirst = first;
    renderedLast = last;
    renderedVersion = rowsVersion;
    var fragment = document.createDocumentFragment();
    topPad.firstChild.style.height = first * rowHeight + "px";
    bottomPad.firstChild.style.height = (rowsCount - last) * rowHeight + "px";
    fragment.appendChild(topPad);
    for (var j = first; j < last; j++) {
      var record = rowsShown[j];
      var tr = document.createElement("tr");
      tr.className = record === selected ? "row selected" : "row";
      tr.dataset.record = String(record);
      tr.dataset.row = String(j);
      for (var c = 0; c < COLUMNS.length; c++) {
        var td = document.createElement("td");
        if (COLUMNS[c].number) td.className = "number";
        td.textContent = cellText(record, c);
        tr.appendChild(td);
      }
      fragment.appendChild(tr);
    }
    fragment.appendChild(bottomPad);
    body.replaceChildren(fragment);
  }
  tablePane.addEventListener("scroll", function () { renderRows(false); }, { passive: true });
  body.addEventListener("click", function (event) {
    var tr = event.target.closest("tr.row");
    if (tr) select(Number(tr.dataset.record), true);
  });

  // ---- Search box, kinds, count ------------------------------------------

  var searchBox = document.getElementById("search");
  var kindBoxes = Array.prototype.slice.call(document.querySelectorAll("input[name=kind]"));
  var countOutput = document.getElementById("count");

  function update(filterChanged) {
    var started = performance.now();
    if (filterChanged) applyFilter();
    arrangeRows();
    rowsVersion++;
    countOutput.textContent = matchedCount + " of " + count + " records";
    labelHeads();
    if (filterChanged && hovered !== null && !shownMask[stationRecord[hovered]]) hovered = null;
    renderRows(true);
    draw();
    window.pageTimings.lastUpdateMs = performance.now() - started;
  }

  var searchTimer = null;
  searchBox.addEventListener("input", function () {
    clearTimeout(searchTimer);
    searchTimer = setTimeout(function () {
      state.query = searchBox.value;
      update(true);
    }, 40);
  });
  kindBoxes.forEach(function (box) {
    box.addEventListener("change", function () {
      state.kinds[box.value] = box.checked;
      update(true);
    });
  });

  // ---- The view in the URL fragment ---------------------------------------

  var savedHash = null, saveTimer = null;
  function stateHash() {
    var params = new URLSearchParams();
    params.set("lon", view.longitude.toFixed(5));
    params.set("lat", view.latitude.toFixed(5));
    params.set("z", view.zoom.toFixed(3));
    if (state.query !== "") params.set("q", state.query);
    var off = KINDS.filter(function (k) { return !state.kinds[k]; });
    if (off.length > 0) params.set("hide", off.join(","));
    if (state.sort !== null) params.set("sort", (state.descending ? "-" : "") + COLUMNS[state.sort].key);
    return "#" + params.toString();
  }
  function saveStateSoon() {
    if (saveTimer !== null) return;
    saveTimer = setTimeout(function () {
      saveTimer = null;
      var hash = stateHash();
      if (hash === location.hash) return;
      savedHash = hash;
      try {
        history.replaceState(null, "", hash);
      } catch (e) {
        location.replace(hash);
      }
    }, 150);
  }
  function readState() {
    var params = new URLSearchParams(location.hash.replace(/^#/, ""));
    var lon = parseFloat(params.get("lon")), lat = parseFloat(params.get("lat")), zoom = parseFloat(params.get("z"));
    if (isFinite(lon) && isFinite(lat) && isFinite(zoom)) {
      view.longitude = lon;
      view.latitude = lat;
      view.zoom = Math.max(MIN_ZOOM, Math.min(MAX_ZOOM, zoom));
    }
    state.query = params.get("q") || "";
    var hidden = (params.get("hide") || "").split(",");
    KINDS.forEach(function (k) { state.kinds[k] = hidden.indexOf(k) < 0; });
    var sort = params.get("sort") || "";
    state.descending = sort.charAt(0) === "-";
    var key = state.descending ? sort.slice(1) : sort;
    state.sort = null;
    COLUMNS.forEach(function (column, index) { if (column.key === key) state.sort = index; });
    searchBox.value = state.query;
    kindBoxes.forEach(function (box) { box.checked = state.kinds[box.value]; });
    lastFilter = null;
  }
  window.addEventListener("hashchange", function () {
    if (location.hash === savedHash) return;
    readState();
    update(true);
  });

  // ---- Start ----------------------------------------------------------------

  var title = document.getElementById("title");
  title.textContent = data.files.length > 0 ? data.files.join(", ") : "No file";
  document.getElementById("land-credit").textContent = data.land_credit;
  resize();
  fitView();
  measureRowHeight();
  readState();
  window.addEventListener("resize", function () { resize(); renderRows(true); requestDraw(); });
  update(true);
})();
