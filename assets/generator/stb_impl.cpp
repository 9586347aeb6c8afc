// The one translation unit that holds the stb implementations the generator uses.
// Compiled without warnings: the code is Debian's libstb-dev, not ours.
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
