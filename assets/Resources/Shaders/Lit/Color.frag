// Lit colour: the tri-colour ambient light and one directional light (lit per
// vertex, see Color.vert), a soft highlight by _Glossiness, _EmissionColor added,
// and (with _Outline > 0) a line of that many pixels along the border of every
// face's uv square, in _OutlineColor: boxes read clearly from a distance whatever
// their scale.
// The highlight is a variant: the renderer builds a material's program with
// HAS_Glossiness defined only when its _Glossiness is not 0, so a matte material
// pays nothing for it per pixel. The outline is not: the pieces without one are
// small on the screen, and one program fewer to build matters more at start-up
// than their pixels (a software driver spends tens of milliseconds on each).
#variant _Glossiness
uniform float _Outline;
uniform vec4 _OutlineColor;
uniform vec4 u_LightColor;
in vec3 v_Lit;
in float v_Alpha;
#ifdef HAS_Glossiness
in vec3 v_Normal;
in vec3 v_Halfway;
// x: the highlight's exponent over 8, y: its strength (see Color.vert).
flat in vec2 v_Shine;
#endif
in vec2 v_Uv;
layout(location = 0) out vec4 fragColor;
void main() {
    vec3 color = v_Lit;
#ifdef HAS_Glossiness
    // Blinn-Phong: pow(n.h, s) as (1 - (1 - n.h) s / 8) to the 8th, three products in
    // place of a logarithm and an exponential; the two agree where the highlight shows
    // (n.h near 1) and both fade to nothing away from it.
    float nh = dot(normalize(v_Normal), normalize(v_Halfway));
    float highlight = max(1.0 - (1.0 - nh) * v_Shine.x, 0.0);
    highlight *= highlight;
    highlight *= highlight;
    highlight *= highlight;
    color += u_LightColor.rgb * (highlight * v_Shine.y);
#endif
    vec2 fromEdge = min(v_Uv, 1.0 - v_Uv) / max(fwidth(v_Uv), vec2(1e-5));
    float pixels = min(fromEdge.x, fromEdge.y);
    // smoothstep(_Outline - 0.5, _Outline + 0.5, pixels), whose range is one pixel wide.
    float t = clamp(pixels - _Outline + 0.5, 0.0, 1.0);
    float line = 1.0 - t * t * (3.0 - 2.0 * t);
    color = mix(color, _OutlineColor.rgb, line * (_Outline > 0.0 ? _OutlineColor.a : 0.0));
    fragColor = vec4(color, v_Alpha);
}
