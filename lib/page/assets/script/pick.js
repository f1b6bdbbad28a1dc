// Picking: the nearest station shown (its kind on, matching the search)
// within a few pixels of (x, y), or null. Stations drawn faint or hidden
// are never picked.
function pick(x, y) {
  var s = scale(), radius = 8;
  var lon = wrapLongitude(toLongitude(x)), lat = toLatitude(y);
  // A pixel is at most 1 / s degrees of latitude (Mercator stretches
  // north-south away from the equator, never shrinks).
  var dLon = radius / s, dLat = radius / s;
  var c0 = cellColumn(lon - dLon), c1 = cellColumn(lon + dLon);
  var r0 = cellRow(lat - dLat), r1 = cellRow(lat + dLat);
  var best = null, bestDistance = radius * radius;
  for (var row = r0; row <= r1; row++) {
    for (var column = c0; column <= c1; column++) {
      var cell = row * gridSize + column;
      for (var k = cellStart[cell]; k < cellStart[cell + 1]; k++) {
        var st = cellItems[k];
        if (shownMask[stationRecord[st]] !== SHOWN) continue;
        var ddx = toScreenX(stationLon[st], s) - x, ddy = stationScreenY(st, s) - y;
        var distance = ddx * ddx + ddy * ddy;
        if (distance <= bestDistance) { bestDistance = distance; best = st; }
      }
    }
  }
  return best;
}
