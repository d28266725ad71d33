uniform vec4 _Color;
in vec2 v_Uv;
in vec4 v_Color;
layout(location = 0) out vec4 fragColor;
void main() { fragColor = _Color * v_Color; }
