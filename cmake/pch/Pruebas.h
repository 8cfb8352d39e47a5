// Precompiled for every test executable that links Qt Widgets: the libraries' set and
// GoogleTest.
#include "cmake/pch/Biblioteca.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
