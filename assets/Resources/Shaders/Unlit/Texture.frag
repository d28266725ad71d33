uniform vec4 _Color;
uniform sampler2D _MainTex;
in vec2 v_Uv;
in vec4 v_Color;
layout(location = 0) out vec4 fragColor;
void main() { fragColor = texture(_MainTex, v_Uv) * _Color * v_Color; }
