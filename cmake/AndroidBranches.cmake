# The game's Android branches (#ifdef __ANDROID__) compiled on this desktop, so that they cannot rot unseen: the
# sources that hold them, built as objects with the Android define against SDL2's own declarations of its Android
# calls and a JDK's JNI headers. Nothing of it is linked or run; the Android build proper is docs/android.md.
file(GLOB _jdk_includes /usr/lib/jvm/*/include)
find_path(OVELKA_JNI_INCLUDE jni.h HINTS ${_jdk_includes})
if(NOT OVELKA_JNI_INCLUDE)
  message(WARNING "No JNI headers (openjdk-17-jdk-headless): the Android branches are not compiled")
  return()
endif()
get_filename_component(_jdk_include_linux ${OVELKA_JNI_INCLUDE}/linux ABSOLUTE)
add_library(ovelka_android_branches OBJECT
  ${OVELKA_ROOT}/src/platform/ads/AndroidAds.cpp
  ${OVELKA_ROOT}/src/platform/net/Net.cpp
  ${OVELKA_ROOT}/src/player/PhysicsFirstPersonController.cpp
  ${OVELKA_ROOT}/src/app/Runner.cpp)
target_compile_definitions(ovelka_android_branches PRIVATE __ANDROID__)
target_include_directories(ovelka_android_branches SYSTEM PRIVATE ${OVELKA_JNI_INCLUDE} ${_jdk_include_linux})
target_link_libraries(ovelka_android_branches PRIVATE ovelka_app)  # every module, and SDL2
