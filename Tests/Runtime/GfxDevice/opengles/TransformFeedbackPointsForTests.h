// How many points transform feedback wrote while a body ran: which tests tell by whether a
// mesh was skinned by the device.
#pragma once

#include <GLES3/gl3.h>

template<typename Body>
GLuint TransformFeedbackPointsWritten(Body body)
{
    GLuint query = 0;
    glGenQueries(1, &query);
    glBeginQuery(GL_TRANSFORM_FEEDBACK_PRIMITIVES_WRITTEN, query);
    body();
    glEndQuery(GL_TRANSFORM_FEEDBACK_PRIMITIVES_WRITTEN);
    GLuint points = 0;
    glGetQueryObjectuiv(query, GL_QUERY_RESULT, &points);
    glDeleteQueries(1, &query);
    return points;
}
