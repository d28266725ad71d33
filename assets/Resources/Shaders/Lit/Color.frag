// Lit colour: the tri-colour ambient light and one directional light, a soft
// highlight by _Glossiness, _EmissionColor added, and (with _Outline > 0) a line
// of that many pixels along the border of every face's uv square, in _OutlineColor:
// boxes read clearly from a distance whatever their scale.
uniform vec4 _Color;
uniform vec4 _EmissionColor;
uniform float _Glossiness;
uniform float _Outline;
uniform vec4 _OutlineColor;
uniform vec3 u_TowardLight;
uniform vec4 u_LightColor;
uniform vec4 u_AmbientSky;
uniform vec4 u_AmbientEquator;
uniform vec4 u_AmbientGround;
uniform vec3 u_CameraPos;
in vec3 v_World;
in vec3 v_Normal;
in vec2 v_Uv;
in vec4 v_Color;
layout(location = 0) out vec4 fragColor;
void main() {
    vec3 n = normalize(v_Normal);
    vec3 base = _Color.rgb * v_Color.rgb;
    float up = n.y;
    vec3 ambient = up >= 0.0 ? mix(u_AmbientEquator.rgb, u_AmbientSky.rgb, up)
                             : mix(u_AmbientEquator.rgb, u_AmbientGround.rgb, -up);
    float diffuse = max(dot(n, u_TowardLight), 0.0);
    vec3 toEye = normalize(u_CameraPos - v_World);
    vec3 halfway = normalize(u_TowardLight + toEye);
    float shininess = mix(8.0, 96.0, clamp(_Glossiness, 0.0, 1.0));
    float highlight = pow(max(dot(n, halfway), 0.0), shininess) * _Glossiness * 0.6 * step(0.0, diffuse);
    vec3 color = base * (ambient + u_LightColor.rgb * diffuse) + u_LightColor.rgb * highlight + _EmissionColor.rgb;
    if (_Outline > 0.0) {
        vec2 fromEdge = min(v_Uv, 1.0 - v_Uv) / max(fwidth(v_Uv), vec2(1e-5));
        float pixels = min(fromEdge.x, fromEdge.y);
        float line = 1.0 - smoothstep(_Outline - 0.5, _Outline + 0.5, pixels);
        color = mix(color, _OutlineColor.rgb, line * _OutlineColor.a);
    }
    fragColor = vec4(color, _Color.a * v_Color.a);
}
