#pragma once
// OpenGL 3.3 core, called through libGL's exported entry points (Mesa and the desktop drivers
// export every core function, so no loader is needed).
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/gl.h>
#include <GL/glext.h>
