// Height fog: rebuilds each pixel's world position from the camera's depth and
// _Matrix_Inv_VP, and blends _FogColor over the image by how far the point lies
// below _FogTop, reaching full strength at _FogBottom (the curve's steepness is
// _FogDensity). With _HeightRelative = 1 both heights are relative to the camera,
// so the fog keeps its place below a camera that follows the body down. Distance
// adds fog from _DistanceStart to _DistanceEnd (strength _DistanceFog); the sky
// (no depth) gets _SkyFog of the fog at its height. _FogMax caps the fog.
// The pass's image and depth are the same size as its target: each pixel reads
// its own texel (no filtering).
uniform sampler2D _MainTex;
uniform sampler2D _CameraDepthTexture;
uniform mat4 _Matrix_Inv_VP;
uniform vec4 _FogColor;
uniform float _DistanceFog;
uniform float _SkyFog;
uniform vec3 u_CameraPos;
in vec2 v_Uv;
in vec4 v_WorldAtZeroDepth;
flat in vec4 v_Height;
flat in vec3 v_Distance;
layout(location = 0) out vec4 fragColor;
void main() {
    ivec2 texel = ivec2(gl_FragCoord.xy);
    vec4 source = texelFetch(_MainTex, texel, 0);
    float depth = texelFetch(_CameraDepthTexture, texel, 0).r;
    // _Matrix_Inv_VP * (clip x, clip y, depth, 1), split into the interpolated part and the depth's.
    vec4 world = v_WorldAtZeroDepth + (depth * 2.0 - 1.0) * _Matrix_Inv_VP[2];
    world.xyz /= world.w;
    float below = clamp((v_Height.x - world.y) * v_Height.y, 0.0, 1.0);
    float fog = (1.0 - exp(v_Height.z * below)) * v_Height.w;
    float far = clamp((length(world.xyz - u_CameraPos) - v_Distance.x) * v_Distance.y, 0.0, 1.0);
    fog = max(fog, far * _DistanceFog);
    if (depth >= 0.999999) fog *= _SkyFog;
    fragColor = vec4(mix(source.rgb, _FogColor.rgb, clamp(fog, 0.0, v_Distance.z)), source.a);
}
