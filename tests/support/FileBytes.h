#pragma once
// The whole of a file as bytes (empty when it cannot be read), for tests that compare pictures
// or stored files byte for byte.
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace mr::test {

inline std::vector<unsigned char> fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace mr::test
