// Lit colour: a mesh in world space with its normal, uv and vertex colour.
// The tri-colour ambient light and the directional light's diffuse term depend on
// the normal alone: they are lit here, per vertex (on the flat faces of the course
// exactly what a pixel would compute), and only the highlight and the outline,
// which vary across a face, are left to the fragment stage.
// #variant _Glossiness: see Color.frag.
layout(location = 0) in vec3 a_Position;
layout(location = 1) in vec3 a_Normal;
layout(location = 2) in vec2 a_Uv;
layout(location = 3) in vec4 a_Color;
uniform mat4 u_Model;
uniform mat4 u_ViewProj;
uniform mat3 u_NormalMatrix;
uniform vec4 _Color;
uniform vec4 _EmissionColor;
uniform vec3 u_TowardLight;
uniform vec4 u_LightColor;
uniform vec4 u_AmbientSky;
uniform vec4 u_AmbientEquator;
uniform vec4 u_AmbientGround;
uniform vec3 u_CameraPos;
uniform float _Glossiness;
out vec3 v_Lit;
out float v_Alpha;
#ifdef HAS_Glossiness
out vec3 v_Normal;
// The half vector between the light and the eye, found at the vertices: across a
// face it turns slowly, and normalised per pixel it stands for the exact one.
out vec3 v_Halfway;
flat out vec2 v_Shine;
#endif
out vec2 v_Uv;
void main() {
    vec4 world = u_Model * vec4(a_Position, 1.0);
    vec3 n = normalize(u_NormalMatrix * a_Normal);
    float up = n.y;
    vec3 ambient = up >= 0.0 ? mix(u_AmbientEquator.rgb, u_AmbientSky.rgb, up)
                             : mix(u_AmbientEquator.rgb, u_AmbientGround.rgb, -up);
    float diffuse = max(dot(n, u_TowardLight), 0.0);
    v_Lit = _Color.rgb * a_Color.rgb * (ambient + u_LightColor.rgb * diffuse) + _EmissionColor.rgb;
    v_Alpha = _Color.a * a_Color.a;
#ifdef HAS_Glossiness
    v_Normal = n;
    v_Halfway = u_TowardLight + normalize(u_CameraPos - world.xyz);
    float shininess = mix(8.0, 96.0, clamp(_Glossiness, 0.0, 1.0));
    v_Shine = vec2(shininess / 8.0, _Glossiness * 0.6);
#endif
    v_Uv = a_Uv;
    gl_Position = u_ViewProj * world;
}
