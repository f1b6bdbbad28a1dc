// The table's order: by a column, either way; by rank while there is a
// query; else in file order. The "in view only" switch keeps the stations
// whose position lies in the map's box.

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
    var key = field.number ? field.values[r] : cellText(r, column);
    if (key === null || (field.values !== null && field.values[r] === null)) {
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
var IDENT_COLUMN = COLUMNS.findIndex(function (column) { return column.key === "ident"; });

// The box of the view, as longitudes from west to east (east may pass 180,
// west fall below -180, or the box hold every longitude) and latitudes.
var viewBox = null;
function inViewBox(record) {
  var lat = data.latitude_deg[record], lon = data.longitude_deg[record];
  if (lat === null || lon === null || !isStation(record)) return false;
  if (lat < viewBox.south || lat > viewBox.north) return false;
  if (viewBox.allLongitudes) return true;
  var d = lon - viewBox.west;
  d -= 360 * Math.floor(d / 360);
  return d <= viewBox.east - viewBox.west;
}

var rowsShown = new Uint32Array(count);  // the table's rows, in the table's order
var rowsCount = 0;
function arrangeRows() {
  var inView = state.inViewOnly;
  if (inView) viewBox = visibleBox();
  var n = 0, j, r;
  if (state.sort !== null) {
    var order = sortedOrder(state.sort, state.descending);
    for (j = 0; j < count; j++) {
      r = order[j];
      if (shownMask[r] === SHOWN && (!inView || inViewBox(r))) rowsShown[n++] = r;
    }
  } else if (state.query !== "" && IDENT_COLUMN >= 0) {
    // By rank; within a rank by ident, then in file order, as the ident
    // column's order has them.
    var byIdent = sortedOrder(IDENT_COLUMN, false);
    var starts = new Uint32Array(RANK_COUNT + 1);
    for (j = 0; j < matchedCount; j++) {
      r = matched[j];
      if (!inView || inViewBox(r)) starts[rankOf[r] + 1]++;
    }
    for (j = 0; j < RANK_COUNT; j++) starts[j + 1] += starts[j];
    for (j = 0; j < count; j++) {
      r = byIdent[j];
      if (shownMask[r] === SHOWN && (!inView || inViewBox(r))) rowsShown[starts[rankOf[r]]++] = r;
    }
    n = starts[RANK_COUNT - 1];
  } else {
    for (j = 0; j < matchedCount; j++) {
      r = matched[j];
      if (!inView || inViewBox(r)) rowsShown[n++] = r;
    }
  }
  rowsCount = n;
}
