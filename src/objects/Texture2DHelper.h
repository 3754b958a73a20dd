#pragma once
// A cache of textures loaded from resources by path, made on first use. Only successful loads are
// kept: a path that found no texture is tried again on the next request.
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/render/Texture2D.h"

namespace canopy {

class Texture2DHelper {
public:
    static Texture2DHelper& GetInstance();

    // The texture at `Path`, loaded on first request; nullptr when there is none.
    std::shared_ptr<Texture2D> GetTextrue(std::string_view Path);
    void ClearData() { datas.clear(); }

    std::map<std::string, std::shared_ptr<Texture2D>, std::less<>> datas;

private:
    Texture2DHelper() = default;
    static Texture2DHelper* Make() { return new Texture2DHelper(); }
};

}  // namespace canopy
