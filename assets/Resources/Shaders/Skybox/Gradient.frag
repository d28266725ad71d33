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
    vec3 color = y >= 0.0 ? mix(_HorizonColor.rgb, _TopColor.rgb, pow(y, e))
                          : mix(_HorizonColor.rgb, _BottomColor.rgb, pow(-y, e));
    fragColor = vec4(color, 1.0);
}
