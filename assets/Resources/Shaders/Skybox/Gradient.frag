// Sky: a gradient by the height of the view direction, from _HorizonColor at the
// horizon to _TopColor straight up and _BottomColor straight down; _Exponent
// (default 1) sharpens the horizon.
uniform mat4 u_InvViewProj;
uniform vec3 u_CameraPos;
uniform vec4 _TopColor;
uniform vec4 _HorizonColor;
uniform vec4 _BottomColor;
uniform float _Exponent;
in vec2 v_Ndc;
layout(location = 0) out vec4 fragColor;
void main() {
    vec4 far = u_InvViewProj * vec4(v_Ndc, 1.0, 1.0);
    vec3 direction = normalize(far.xyz / far.w - u_CameraPos);
    float e = _Exponent > 0.0 ? _Exponent : 1.0;
    float y = direction.y;
    vec3 color = y >= 0.0 ? mix(_HorizonColor.rgb, _TopColor.rgb, pow(y, e))
                          : mix(_HorizonColor.rgb, _BottomColor.rgb, pow(-y, e));
    fragColor = vec4(color, 1.0);
}
