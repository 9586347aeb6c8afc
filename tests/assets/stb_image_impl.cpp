// The stb_image implementation the asset tests use to read generated pictures back.
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>
