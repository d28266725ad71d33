// Sky: a gradient by the height of the view direction, from _HorizonColor at the
// horizon to _TopColor straight up and _BottomColor straight down; _Exponent
// (default 1) sharpens the horizon.
uniform vec4 _TopColor;
uniform vec4 _HorizonColor;
uniform vec4 _BottomColor;
uniform float _Exponent;
in vec3 v_Direction;
layout(location = 0) out vec4 fragColor;
void main() {
    float e = _Exponent > 0.0 ? _Exponent : 1.0;
    float y = normalize(v_Direction).y;
    // One curve for both halves (a pixel pays for one pow, not for both sides).
    vec3 toward = y >= 0.0 ? _TopColor.rgb : _BottomColor.rgb;
    fragColor = vec4(mix(_HorizonColor.rgb, toward, pow(abs(y), e)), 1.0);
}
