// UI with a shine: a slanted bright band sweeps across the image. _ShineLocation
// is the sweep's time in seconds (0 .. about 2.5); the band crosses the image in
// the first _ShineDuration seconds and rests out of sight for the rest.
uniform vec4 _Color;
uniform sampler2D _MainTex;
uniform float _ShineLocation;
uniform float _ShineDuration;
uniform float _ShineWidth;
uniform float _ShineSlant;
uniform vec4 _ShineColor;
in vec2 v_Uv;
in vec4 v_Color;
layout(location = 0) out vec4 fragColor;
void main() {
    vec4 base = texture(_MainTex, v_Uv) * v_Color * _Color;
    float duration = _ShineDuration > 0.0 ? _ShineDuration : 0.8;
    float width = _ShineWidth > 0.0 ? _ShineWidth : 0.18;
    float centre = mix(-width - _ShineSlant, 1.0 + width, clamp(_ShineLocation / duration, 0.0, 1.0));
    float x = v_Uv.x + v_Uv.y * _ShineSlant;
    float band = 1.0 - smoothstep(0.0, width, abs(x - centre));
    band *= step(_ShineLocation, duration);
    fragColor = vec4(base.rgb + _ShineColor.rgb * _ShineColor.a * band, base.a);
}
