// A path as given on the command line is bytes in whatever encoding the
// system uses; JSON needs UTF-8. A path that is valid UTF-8 is kept as it
// is; each byte that is not part of a well-formed sequence becomes U+FFFD,
// the replacement character, so that the output still parses.
#pragma once

#include <string>
#include <string_view>

namespace encoding {

std::string valid_utf8(std::string_view bytes);

}  // namespace encoding
