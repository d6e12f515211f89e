#include "LibraryGenerator.h"
