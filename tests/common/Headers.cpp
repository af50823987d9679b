// Compiles the precompiled headers that every test program reuses (tests/CMakeLists.txt).
