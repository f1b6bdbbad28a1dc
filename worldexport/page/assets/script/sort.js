// The table's order: by a column, either way, or in file order.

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
