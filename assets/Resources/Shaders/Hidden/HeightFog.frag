// Height fog: rebuilds each pixel's world position from the camera's depth and
// _Matrix_Inv_VP, and blends _FogColor over the image by how far the point lies
// below _FogTop, reaching full strength at _FogBottom (the curve's steepness is
// _FogDensity). With _HeightRelative = 1 both heights are relative to the camera,
// so the fog keeps its place below a camera that follows the body down. Distance
// adds fog from _DistanceStart to _DistanceEnd (strength _DistanceFog); the sky
// (no depth) gets _SkyFog of the fog at its height. _FogMax caps the fog.
uniform sampler2D _MainTex;
uniform sampler2D _CameraDepthTexture;
uniform mat4 _Matrix_Inv_VP;
uniform vec4 _FogColor;
uniform float _FogTop;
uniform float _FogBottom;
uniform float _FogDensity;
uniform float _FogMax;
uniform float _HeightRelative;
uniform float _DistanceStart;
uniform float _DistanceEnd;
uniform float _DistanceFog;
uniform float _SkyFog;
uniform vec3 u_CameraPos;
in vec2 v_Uv;
in vec4 v_WorldAtZeroDepth;
layout(location = 0) out vec4 fragColor;
void main() {
    vec4 source = texture(_MainTex, v_Uv);
    float depth = texture(_CameraDepthTexture, v_Uv).r;
    // _Matrix_Inv_VP * (clip x, clip y, depth, 1), split into the interpolated part and the depth's.
    vec4 world = v_WorldAtZeroDepth + (depth * 2.0 - 1.0) * _Matrix_Inv_VP[2];
    world /= world.w;
    float base = _HeightRelative > 0.5 ? u_CameraPos.y : 0.0;
    float top = base + _FogTop, bottom = base + _FogBottom;
    float below = clamp((top - world.y) / max(top - bottom, 1e-3), 0.0, 1.0);
    float density = _FogDensity > 0.0 ? _FogDensity : 1.0;
    float fog = 1.0 - exp(-density * below * 3.0);
    fog /= 1.0 - exp(-density * 3.0);
    float distance = length(world.xyz - u_CameraPos);
    float far = clamp((distance - _DistanceStart) / max(_DistanceEnd - _DistanceStart, 1e-3), 0.0, 1.0);
    fog = max(fog, far * _DistanceFog);
    if (depth >= 0.999999) fog *= _SkyFog;
    float cap = _FogMax > 0.0 ? _FogMax : 1.0;
    fragColor = vec4(mix(source.rgb, _FogColor.rgb, clamp(fog, 0.0, cap)), source.a);
}
