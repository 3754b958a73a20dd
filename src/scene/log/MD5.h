#pragma once
// MD5 digests of files, as 32 lower-case hexadecimal digits (through OpenSSL's EVP interface).
#include <string>

namespace canopy {

class MD5 {
public:
    // The digest of the whole file, or "" when no file exists there. A failure while reading or
    // hashing raises std::runtime_error("GetMD5HashFromFile() fail,error:" + the cause).
    static std::string GetMD5HashFromFile(const std::string& fileName);
};

}  // namespace canopy
