// Lit colour: the tri-colour ambient light and one directional light (lit per
// vertex, see Color.vert), a soft highlight by _Glossiness, _EmissionColor added,
// and (with _Outline > 0) a line of that many pixels along the border of every
// face's uv square, in _OutlineColor: boxes read clearly from a distance whatever
// their scale.
// The highlight and the outline are variants: the renderer builds a material's
// program with HAS_Glossiness / HAS_Outline defined only when the material's value
// is not 0, so a matte or unlined material pays nothing for them per pixel.
#variant _Glossiness
#variant _Outline
uniform float _Glossiness;
uniform float _Outline;
uniform vec4 _OutlineColor;
uniform vec3 u_TowardLight;
uniform vec4 u_LightColor;
uniform vec3 u_CameraPos;
in vec3 v_Lit;
in float v_Alpha;
#ifdef HAS_Glossiness
in vec3 v_World;
in vec3 v_Normal;
#endif
#ifdef HAS_Outline
in vec2 v_Uv;
#endif
layout(location = 0) out vec4 fragColor;
void main() {
    vec3 color = v_Lit;
#ifdef HAS_Glossiness
    vec3 n = normalize(v_Normal);
    vec3 toEye = normalize(u_CameraPos - v_World);
    vec3 halfway = normalize(u_TowardLight + toEye);
    float shininess = mix(8.0, 96.0, clamp(_Glossiness, 0.0, 1.0));
    float highlight = pow(max(dot(n, halfway), 0.0), shininess) * _Glossiness * 0.6;
    color += u_LightColor.rgb * highlight;
#endif
#ifdef HAS_Outline
    vec2 fromEdge = min(v_Uv, 1.0 - v_Uv) / max(fwidth(v_Uv), vec2(1e-5));
    float pixels = min(fromEdge.x, fromEdge.y);
    float line = 1.0 - smoothstep(_Outline - 0.5, _Outline + 0.5, pixels);
    color = mix(color, _OutlineColor.rgb, line * _OutlineColor.a);
#endif
    fragColor = vec4(color, v_Alpha);
}
