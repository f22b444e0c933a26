#version 420
// visibility() of a light that casts no shadows.

float visibility() {
    return 1.0;
}
