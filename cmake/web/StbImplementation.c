// The stb implementations the engine uses, compiled into the web build (the desktop links Debian's
// libstb, which holds them).
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image.h>
#include <stb_image_write.h>
#include <stb_vorbis.h>
