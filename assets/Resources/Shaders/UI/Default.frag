// UI: the sprite (or text image; white without one) tinted by the graphic's colour.
uniform vec4 _Color;
uniform sampler2D _MainTex;
in vec2 v_Uv;
in vec4 v_Color;
layout(location = 0) out vec4 fragColor;
void main() { fragColor = texture(_MainTex, v_Uv) * v_Color * _Color; }
