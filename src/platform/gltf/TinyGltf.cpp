// The one translation unit that compiles the glTF library: no file system, no image writer; images are decoded by
// the reader's own loader.
#include <fstream>  // the library writes files with it, and forgets to include it

#define TINYGLTF_IMPLEMENTATION
#define TINYGLTF_NO_STB_IMAGE
#define TINYGLTF_NO_STB_IMAGE_WRITE
#define TINYGLTF_NO_EXTERNAL_IMAGE
#define TINYGLTF_NO_FS
#include <tiny_gltf.h>
