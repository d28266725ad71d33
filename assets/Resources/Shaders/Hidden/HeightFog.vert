// Full-screen pass. The world position of a pixel is _Matrix_Inv_VP times its
// clip position (x, y, depth, 1): linear in x and y, so that part is computed here
// for the corners and interpolated; the fragment adds depth times the third column.
// The fog's constants (its heights, the curve's scale, the distance range) come
// from the material alone and are worked out here once, not per pixel.
uniform mat4 _Matrix_Inv_VP;
uniform float _FogTop;
uniform float _FogBottom;
uniform float _FogDensity;
uniform float _FogMax;
uniform float _HeightRelative;
uniform float _DistanceStart;
uniform float _DistanceEnd;
uniform vec3 u_CameraPos;
out vec2 v_Uv;
out vec4 v_WorldAtZeroDepth;
// x: the fog's top height, y: 1 / (top - bottom), z: -3 * density, w: 1 / the curve's value at the bottom.
flat out vec4 v_Height;
// x: distance where distance fog starts, y: 1 / its range, z: the fog's cap.
flat out vec3 v_Distance;
void main() {
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    v_Uv = p * 0.5 + 0.5;
    v_WorldAtZeroDepth = _Matrix_Inv_VP * vec4(p, 0.0, 1.0);
    float base = _HeightRelative > 0.5 ? u_CameraPos.y : 0.0;
    float top = base + _FogTop, bottom = base + _FogBottom;
    float density = _FogDensity > 0.0 ? _FogDensity : 1.0;
    v_Height = vec4(top, 1.0 / max(top - bottom, 1e-3), -3.0 * density, 1.0 / (1.0 - exp(-3.0 * density)));
    v_Distance = vec3(_DistanceStart, 1.0 / max(_DistanceEnd - _DistanceStart, 1e-3), _FogMax > 0.0 ? _FogMax : 1.0);
    gl_Position = vec4(p, 0.0, 1.0);
}
