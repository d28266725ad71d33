// Full-screen pass. The world position of a pixel is _Matrix_Inv_VP times its
// clip position (x, y, depth, 1): linear in x and y, so that part is computed here
// for the corners and interpolated; the fragment adds depth times the third column.
uniform mat4 _Matrix_Inv_VP;
out vec2 v_Uv;
out vec4 v_WorldAtZeroDepth;
void main() {
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    v_Uv = p * 0.5 + 0.5;
    v_WorldAtZeroDepth = _Matrix_Inv_VP * vec4(p, 0.0, 1.0);
    gl_Position = vec4(p, 0.0, 1.0);
}
